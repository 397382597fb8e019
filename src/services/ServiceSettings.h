#pragma once
#include <string>

namespace game {

// How the event-logging service's dependency check ends ("available" or
// "missing"); a command-line setting of the stand-in service.
void SetEventLoggingStatus(const std::string& status);
const std::string& EventLoggingStatus();

}  // namespace game
