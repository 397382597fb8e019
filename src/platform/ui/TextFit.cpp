/*
 * Estimates how many lines a label wraps to and derives the heights of the label and its panel
 * from that. Fit runs on enabling and again on each tick, so a changed text, width or font size
 * needs no notification. It reads sizeDelta.x and writes only sizeDelta.y, so one pass does not
 * alter the input of the next.
 */
#include "platform/ui/TextFit.h"

#include <algorithm>
#include <cctype>

#include "platform/scene/GameObject.h"

namespace platform {

namespace {
// Average advances of the rounded font, in font sizes.
float Advance(unsigned char c) {
    if (c == ' ') return 0.26f;
    if (std::isupper(c) || std::isdigit(c)) return 0.62f;
    if (c == 'i' || c == 'l' || c == 'j' || c == 't' || c == 'f' || c == 'r') return 0.32f;
    if (c == 'm' || c == 'w') return 0.8f;
    if (std::ispunct(c)) return 0.28f;
    return 0.54f;
}
}  // namespace

int FitHeightToText::EstimateLines(const std::string& text, float width, float fontSize) {
    if (text.empty()) return 0;
    if (width <= 0 || fontSize <= 0) return 1;
    int lines = 1;
    float line = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\n') {
            ++lines;
            line = 0;
            ++i;
            continue;
        }
        size_t j = i;
        float word = 0;
        while (j < text.size() && text[j] != ' ' && text[j] != '\n')
            word += Advance(static_cast<unsigned char>(text[j++])) * fontSize;
        const float space = line > 0 ? Advance(' ') * fontSize : 0;
        if (line > 0 && line + space + word > width) {
            ++lines;
            line = word;
        } else {
            line += space + word;
        }
        i = j;
        while (i < text.size() && text[i] == ' ') ++i;
    }
    return lines;
}

void FitHeightToText::Tick(float, float) { Fit(); }

void FitHeightToText::Fit() {
    Text* t = label.get();
    if (!t) return;
    const int lines = std::max(1, EstimateLines(t->text, t->gameObject().rect.sizeDelta.x, t->fontSize));
    const float textHeight = lines * t->fontSize * lineSpacing;
    t->gameObject().rect.sizeDelta.y = textHeight;
    // Two lines at size 60 and spacing 1.25 give 150, so a margin of 300 makes the panel 450 high.
    gameObject().rect.sizeDelta.y = std::max(minHeight, margin + textHeight);
}

}  // namespace platform
