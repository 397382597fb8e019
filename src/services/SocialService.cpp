/*
 * Acts out a social SDK on one process-wide state. Init stores the hide handler and queues a
 * completion, which sets the initialised flag before it calls back. ShowGame passes visibility to
 * the stored handler.
 */
#include "services/SocialService.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/services/ServiceJournal.h"

namespace game {
using platform::Value;

namespace {

struct SdkState {
    bool initialized = false;
    bool initSucceeds = true;
    SocialService::HideHandler onHide;
};

SdkState& S() {
    static SdkState s;
    return s;
}

void Record(const char* call, Value args = Value::List()) {
    platform::ServiceJournal::Record(SocialService::kJournalName, call, std::move(args));
}

}  // namespace

bool SocialService::IsInitialized() {
    Record("IsInitialized", Value::List({Value::Bool(S().initialized)}));
    return S().initialized;
}

void SocialService::Init(InitDone done, HideHandler onHide) {
    Record("Init");
    S().onHide = std::move(onHide);
    // Read now, so a later SetInitSucceeds changes only later Init calls, not this queued one.
    const bool succeeds = S().initSucceeds;
    platform::DelayedCall(
        0,
        [succeeds, done = std::move(done)] {
            S().initialized = succeeds;
            Record("Init.done", Value::List({Value::Bool(succeeds)}));
            // Runs on failure too. The flag is already set, so a callback asking IsInitialized
            // gets the outcome.
            if (done) done();
        },
        "social SDK initialisation");
}

void SocialService::ActivateApp() { Record("ActivateApp"); }

void SocialService::ShowGame(bool isGameShown) {
    Record("GameShown", Value::List({Value::Bool(isGameShown)}));
    if (S().onHide) S().onHide(isGameShown);
}

void SocialService::SetInitSucceeds(bool succeeds) { S().initSucceeds = succeeds; }

void SocialService::Reset() {
    const bool succeeds = S().initSucceeds;  // a setting of the stand-in, not of the SDK
    S() = SdkState{};
    S().initSucceeds = succeeds;
}

}  // namespace game
