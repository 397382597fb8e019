#include "platform/Engine.h"
#include "platform/render/Particles.h"
#include "platform/ui/Motion.h"
#include "platform/ui/Panels.h"

namespace platform {

void RegisterExtraEngineClasses() {
    RegisterClass<ParticleSystem>();
    RegisterClass<Motion>();
    RegisterClass<CountUp>();
    RegisterClass<Panels>();
}

}  // namespace platform
