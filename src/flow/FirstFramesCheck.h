#pragma once
// The content check's last step: plays the first frames of the game scene
// and of every level, and reports what the game logs as an error or a
// warning there, once per cause.
#include <string>
#include <vector>

#include "platform/content/ContentChecks.h"

namespace game {

void PlayFirstFrames(const platform::Content& content, platform::World& world, const std::string& kind,
                     const std::string& name, const std::vector<platform::GameObject*>& roots,
                     const platform::SourcePos& where, std::vector<platform::ContentError>& errors);

}  // namespace game
