#pragma once
// Local stand-in for the social-network SDK: every call is written to the
// service journal ("social"). Its initialisation completes on the main loop
// at the first frame step after it was asked for, so every run sees the same
// order; the SDK stays initialised for the rest of the launch, as the real
// one does across scene loads.
#include <functional>

namespace game {

class SocialService {
public:
    using InitDone = std::function<void()>;
    // Called with false when the SDK covers the game with its own
    // interface, true when it hands the screen back.
    using HideHandler = std::function<void(bool isGameShown)>;

    // Journal: "IsInitialized" [answer].
    static bool IsInitialized();
    // Journal: "Init" [], and when it completes "Init.done" [succeeded].
    static void Init(InitDone done, HideHandler onHide);
    // Journal: "ActivateApp" [].
    static void ActivateApp();

    // What the SDK does on its side: covers the game (false) or shows it
    // again (true), telling the hide handler. Journal: "GameShown" [shown].
    static void ShowGame(bool isGameShown);
    // How initialisations end from now on (tests of the failure path); kept
    // across launches.
    static void SetInitSucceeds(bool succeeds);
    // A fresh launch of the game: not initialised.
    static void Reset();

    static constexpr const char* kJournalName = "social";
};

}  // namespace game
