#include "platform/Engine.h"
#include "platform/content/ContentChecks.h"
#include "platform/render/Particles.h"

namespace platform {
namespace {

// A particle setting the engine would only fix up at run time (with an
// error line) is a content error.
void CheckParticles(const Content&, World&, const std::string&, const std::string&,
                    const std::vector<GameObject*>& roots, const SourcePos& where, std::vector<ContentError>& errors) {
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        for (Component* c : o->components())
            if (auto* p = dynamic_cast<ParticleSystem*>(c))
                p->CheckSettings([&](const std::string& why) { errors.push_back({where, why}); });
        for (GameObject* child : o->children()) walk(child);
    };
    for (GameObject* r : roots) walk(r);
}

}  // namespace

void RegisterExtraEngineClasses() {
    RegisterClass<ParticleSystem>();
    static bool added = false;
    if (!added) {
        added = true;
        AddContentCheck(CheckParticles);
    }
}

}  // namespace platform
