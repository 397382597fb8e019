#pragma once
// Shows and hides the panels of a canvas (settings, shop, level grid, pop-ups)
// from buttons set in content, and answers the phone's back button: the
// topmost panel that is open goes back through its own back button (a close
// mark, KEEP, RESUME...), as if the player had tapped it; with none open, the
// `onBack` event decides (pause a level, ask to quit). A panel's arrival
// motion is its Motion, which plays again each time the panel is shown.
#include <string>
#include <vector>

#include "platform/reflect/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UI.h"

namespace platform {

class World;

class Panels : public Component {
public:
    PRED_COMPONENT(Panels)
    // The back button of each panel or screen the back button may close.
    std::vector<Ref<Button>> backButtons;
    Event onBack;

    void Show(std::string path);  // below this object
    void Hide(std::string path);
    // The phone's back button (Escape on a keyboard).
    void Back();
    // Ends the run (the window closes; the driver stops).
    void Quit();
    // The back button that Back() would press now, or null.
    Button* TopBackButton() const;

    static void Describe(ClassBuilder<Panels>& c) {
        c.field("backButtons", &Panels::backButtons)
            .field("onBack", &Panels::onBack)
            .operation("Show", &Panels::Show)
            .operation("Hide", &Panels::Hide)
            .operation("Back", &Panels::Back)
            .operation("Quit", &Panels::Quit);
    }
};

// The back button pressed in this world: the first live Panels takes it.
// Returns what it did: the path of the button it pressed, "back" when its
// onBack event ran, or "" when the world has no Panels.
std::string PressBack(World& w);

}  // namespace platform
