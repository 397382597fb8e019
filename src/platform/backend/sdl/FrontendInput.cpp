/*
 * Turns SDL events into button presses, focus changes, callbacks and quit requests. Handle sorts
 * the events: mouse and finger input both go through Press, Move and Release, which hit-test the
 * world in canvas coordinates and keep one press at a time. A click happens on release, and only
 * if the same button is still under the pointer. Window and app events set three flags that
 * UpdateFocus folds into a single focused state, and losing it cancels the press in progress.
 */
#include "platform/backend/sdl/FrontendInput.h"

#include <SDL.h>

#include "platform/render/DrawList.h"
#include "platform/scene/World.h"
#include "platform/ui/UI.h"

namespace platform {

Button* FrontendInput::held() const { return held_.get(); }

Button* FrontendInput::ButtonAt(Vec2 p) const {
    if (!world) return nullptr;
    ReachWindowTop(world(), mapping_);
    HitResult h = HitTest(world(), mapping_.WindowToCanvas(p));
    return h.button && h.button->interactable ? h.button : nullptr;
}

void FrontendInput::Press(Vec2 p) {
    // Drops a press that never saw its release, so the old button does not stay drawn as pressed.
    CancelPress();
    pointerDown_ = true;
    if (Button* b = ButtonAt(p)) {
        held_ = b;
        b->pressed = true;
    } else if (world) {
        HitResult h = HitTest(world(), mapping_.WindowToCanvas(p));
        // A button that is not interactable is remembered apart from held_, so it never shows as
        // pressed; Release tells it to refuse.
        if (h.button && !h.button->interactable) refusing_ = h.button;
    }
}

void FrontendInput::Move(Vec2 p) {
    Button* b = held_.get();
    if (!pointerDown_ || !b) return;
    // Sliding off a held button lets it go up again; sliding back presses it.
    b->pressed = ButtonAt(p) == b;
}

void FrontendInput::Release(Vec2 p) {
    Button* b = held_.get();
    pointerDown_ = false;
    // The press is cleared before the tap below, so code run by the click finds no press in
    // progress.
    held_ = nullptr;
    if (Button* r = refusing_.get(); r && !b && world) {
        // Let go over the button that would not take it: it says so.
        refusing_ = nullptr;
        if (HitTest(world(), mapping_.WindowToCanvas(p)).button == r) r->Refuse();
        return;
    }
    refusing_ = nullptr;
    if (!b) return;
    b->pressed = false;
    // A click is a release over the button that was pressed, taken through
    // the same hit test as the driver's taps.
    if (ButtonAt(p) == b && world) TapAt(world(), mapping_.WindowToCanvas(p));
}

void FrontendInput::CancelPress() {
    if (Button* b = held_.get()) b->pressed = false;
    held_ = nullptr;
    refusing_ = nullptr;
    pointerDown_ = false;
    fingerActive_ = false;
}

void FrontendInput::UpdateFocus() {
    // All three must agree: a window that gains focus while the app is still in the background
    // does not count as focused yet.
    bool focused = hasFocus_ && !minimized_ && !background_;
    // Several events can describe one change, such as minimising and losing focus; only the first
    // gets past this line.
    if (focused == focusedReported_) return;
    focusedReported_ = focused;
    // Cancelled before onFocus is called, so the listener never sees a button still held.
    if (!focused) CancelPress();
    if (onFocus) onFocus(focused);
}

bool FrontendInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: return false;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                // Holding the key down goes back once, not once per repeat.
                if (e.key.repeat) break;
                // With no back handler set, the key asks to quit instead.
                if (!onBack) return false;
                CancelPress();
                onBack();
            }
            if (e.key.keysym.sym == SDLK_F12 && !e.key.repeat && onScreenshot) onScreenshot();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as fingers too; their mouse copies are ignored.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                Press({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID && !fingerActive_)
                Move({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !fingerActive_)
                Release({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            break;
        case SDL_FINGERDOWN:
            if (!fingerActive_) {
                // Finger positions arrive as fractions of the window: x = 0.5 in a window 800 wide
                // becomes 400.
                Press({e.tfinger.x * mapping_.windowW, e.tfinger.y * mapping_.windowH});
                // Set after Press, because Press calls CancelPress, which clears this flag. While
                // it is set, other fingers and mouse motion and release are ignored.
                fingerActive_ = true;
                finger_ = e.tfinger.fingerId;
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerActive_ && e.tfinger.fingerId == finger_)
                Move({e.tfinger.x * mapping_.windowW, e.tfinger.y * mapping_.windowH});
            break;
        case SDL_FINGERUP:
            if (fingerActive_ && e.tfinger.fingerId == finger_) {
                fingerActive_ = false;
                Release({e.tfinger.x * mapping_.windowW, e.tfinger.y * mapping_.windowH});
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: return false;
                case SDL_WINDOWEVENT_FOCUS_LOST: hasFocus_ = false; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: hasFocus_ = true; break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: minimized_ = true; break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
                default: break;
            }
            UpdateFocus();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            background_ = true;
            UpdateFocus();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            background_ = false;
            UpdateFocus();
            break;
        default: break;
    }
    return true;
}

}  // namespace platform
