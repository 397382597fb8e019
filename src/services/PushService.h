#pragma once
// Local stand-in for the push-notification client: every call is written to
// the service journal ("push").
#include <string>

namespace game {

class PushService {
public:
    // Sets a tag on the player's record. Journal: "SendTag" [key, value].
    static void SendTag(const std::string& key, const std::string& value);

    static constexpr const char* kJournalName = "push";
};

}  // namespace game
