/*
 * Adds the ParticleSystem class to the engine's registry when called.
 */
#include "platform/Engine.h"
#include "platform/render/Particles.h"

namespace platform {

void RegisterExtraEngineClasses() { RegisterClass<ParticleSystem>(); }

}  // namespace platform
