#include "services/ServiceSettings.h"

namespace game {
namespace {
std::string& Status() {
    static std::string s = "available";
    return s;
}
}  // namespace

void SetEventLoggingStatus(const std::string& status) { Status() = status; }
const std::string& EventLoggingStatus() { return Status(); }

}  // namespace game
