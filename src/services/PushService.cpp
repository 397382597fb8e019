#include "services/PushService.h"

#include "platform/services/ServiceJournal.h"

namespace game {

void PushService::SendTag(const std::string& key, const std::string& value) {
    platform::ServiceJournal::Record(kJournalName, "SendTag",
                                     platform::Value::List({platform::Value::Str(key), platform::Value::Str(value)}));
}

}  // namespace game
