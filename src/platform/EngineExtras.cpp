#include "platform/Engine.h"
#include "platform/render/Particles.h"
#include "platform/ui/Motion.h"
#include "platform/ui/Panels.h"
#include "platform/ui/TextFit.h"

namespace platform {

void RegisterExtraEngineClasses() {
    RegisterClass<ParticleSystem>();
    RegisterClass<Motion>();
    RegisterClass<CountUp>();
    RegisterClass<Panels>();
    RegisterClass<FitHeightToText>();
}

}  // namespace platform
