/*
 * Keeps one process-wide list of checks and runs them in the order they were added, all on one
 * `errors` list.
 */
#include "platform/content/ContentChecks.h"

namespace platform {
namespace {
std::vector<ContentCheck>& Checks() {
    // Built on first use, so registering from another file's static initialiser works.
    static std::vector<ContentCheck> c;
    return c;
}
}  // namespace

void AddContentCheck(ContentCheck check) { Checks().push_back(std::move(check)); }

void RunContentChecks(const Content& content, World& world, const std::string& kind, const std::string& name,
                      const std::vector<GameObject*>& roots, const SourcePos& where,
                      std::vector<ContentError>& errors) {
    for (const auto& c : Checks()) c(content, world, kind, name, roots, where, errors);
}

}  // namespace platform
