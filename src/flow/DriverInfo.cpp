#include "flow/DriverInfo.h"

namespace game {

platform::Value CurrentLevelInfo() { return platform::Value(); }
platform::Value MusicInfo() { return platform::Value(); }

}  // namespace game
