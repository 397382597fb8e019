#pragma once
#include <string>

namespace game {

// How the event-logging service's dependency check ends ("available" or
// "missing"); a command-line setting of the stand-in service.
void SetEventLoggingStatus(const std::string& status);
const std::string& EventLoggingStatus();

// A fresh launch: the push and social stand-ins forget what the last run
// registered, as a new process of the real clients would.
void ResetServiceStandIns();

}  // namespace game
