#pragma once
// What game code uses to reach the engine: the usual engine calls, as free
// functions on the running world.
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/audio/AudioModel.h"
#include "platform/content/Assets.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Render.h"
#include "platform/scene/EditorMap.h"
#include "platform/scene/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/UI.h"

namespace platform {

// A copy of the template under `parent`; a failing engine call when the
// template is missing.
GameObject* Instantiate(const Template* tpl, GameObject* parent);
GameObject* Instantiate(GameObject* source, GameObject* parent);
// Asks for a template's art ahead of its first copy (the next level), so it
// is ready when the copy is made; null asks for nothing more.
void PrepareArt(const Template* tpl);
void Destroy(GameObject* o);
void Destroy(GameObject* o, float seconds);
void Destroy(Component* c);
std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
// Runs `fn` once after `seconds` of game time, on the main loop.
void DelayedCall(float seconds, std::function<void()> fn, std::string label = "delayed call");
void LoadScene(const std::string& name);
// A failing engine call unless `name` names a scene that LoadScene can load.
void RequireScene(const std::string& name);
GameObject* NewGameObject(const std::string& name);

struct Time {
    static float deltaTime();
    static double time();
    static float timeScale();
    static void SetTimeScale(float s);
};

// Registers the engine's own component classes with the registry.
void RegisterEngineClasses();
// Engine classes that live in their own files (particles and the like).
void RegisterExtraEngineClasses();

}  // namespace platform
