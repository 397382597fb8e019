#pragma once
// Checks that game code adds to the bake's validation (a level template
// must carry its tag and continue listener, and the like).
#include <functional>
#include <string>
#include <vector>

#include "platform/content/Content.h"

namespace platform {

// kind: "scene" or "template"; roots: the built objects (a template's single root).
using ContentCheck = std::function<void(const Content&, World&, const std::string& kind, const std::string& name,
                                        const std::vector<GameObject*>& roots, const SourcePos& where,
                                        std::vector<ContentError>& errors)>;

void AddContentCheck(ContentCheck check);
void RunContentChecks(const Content& content, World& world, const std::string& kind, const std::string& name,
                      const std::vector<GameObject*>& roots, const SourcePos& where, std::vector<ContentError>& errors);

}  // namespace platform
