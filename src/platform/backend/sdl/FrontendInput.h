#pragma once
// What the window's events mean to the game: a finger or the left mouse
// button pressing a button (it shows pressed while held and clicks on release
// over it, as on a phone), the app losing or regaining focus (losing focus,
// being minimised or sent to the background all count), quitting and the
// screenshot key. The window loop and the tests feed it the same SDL events.
#include <cstdint>
#include <functional>

#include "platform/render/WindowMapping.h"
#include "platform/scene/Ref.h"

union SDL_Event;

namespace platform {

class World;
class Button;

class FrontendInput {
public:
    // The world events go to (it changes when the game relaunches).
    std::function<World&()> world;
    // Called when the app as a whole gains or loses focus (once per change).
    std::function<void(bool focused)> onFocus;
    std::function<void()> onScreenshot;

    void SetMapping(const WindowMapping& m) { mapping_ = m; }
    const WindowMapping& mapping() const { return mapping_; }

    // Returns false when the event asks to quit (Esc, closing the window).
    bool Handle(const SDL_Event& e);

    bool focused() const { return focusedReported_; }
    // The button under the pointer that is held down, or null.
    Button* held() const;

private:
    void Press(Vec2 windowPoint);
    void Move(Vec2 windowPoint);
    void Release(Vec2 windowPoint);
    void CancelPress();
    void UpdateFocus();
    Button* ButtonAt(Vec2 windowPoint) const;

    WindowMapping mapping_;
    Ref<Button> held_;
    bool pointerDown_ = false;
    bool fingerActive_ = false;
    int64_t finger_ = 0;
    bool hasFocus_ = true, minimized_ = false, background_ = false;
    bool focusedReported_ = true;
};

}  // namespace platform
