#include "platform/Engine.h"

namespace platform {

void RegisterExtraEngineClasses() {}

}  // namespace platform
