#pragma once
// Sizes a panel to the text it shows: its height becomes the lines its label
// needs, wrapped at the label's width, plus a fixed margin for what else the
// panel holds (an icon above, a button below, anchored to its edges). The
// lines are estimated from the font size, the same under the driver as in a
// window, so the layout does not depend on the renderer.
#include <string>

#include "platform/reflect/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UI.h"

namespace platform {

class FitHeightToText : public Component {
public:
    PRED_COMPONENT(FitHeightToText)
    Ref<Text> label;
    float margin = 300;  // the panel's height beside the text
    float minHeight = 0;
    float lineSpacing = 1.25f;  // line height, in font sizes

    bool WantsTick() const override { return true; }
    void Tick(float dt, float unscaledDt) override;
    void OnEnable() override { Fit(); }
    void Fit();

    // Lines `text` takes at `fontSize` when wrapped at `width` (words kept whole).
    static int EstimateLines(const std::string& text, float width, float fontSize);

    static void Describe(ClassBuilder<FitHeightToText>& c) {
        c.field("label", &FitHeightToText::label)
            .field("margin", &FitHeightToText::margin)
            .field("minHeight", &FitHeightToText::minHeight)
            .field("lineSpacing", &FitHeightToText::lineSpacing);
    }
};

}  // namespace platform
