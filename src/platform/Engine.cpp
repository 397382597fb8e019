/*
 * Gives game code free functions for the engine and forwards nearly all of them to the World that
 * is current at the moment of the call. Nothing is kept in this layer, so the same call acts on
 * another world once the current one changes.
 */
#include "platform/Engine.h"

#include "platform/content/Content.h"
#include "platform/scene/DebugProbe.h"

namespace platform {

GameObject* Instantiate(const Template* tpl, GameObject* parent) {
    // This check has to come first, because the next error message reads tpl->name.
    if (!tpl) throw EngineError("null reference to a template");
    World& w = World::Current();
    if (!w.content) throw EngineError("no content loaded: cannot instantiate " + tpl->name);
    // The content supplies the prefab for the template, and the caller gets a copy of it, not the
    // prefab itself. The copy is then noted under the template's name as a user of its art.
    GameObject* prefab = w.content->Prefab(w, *tpl);
    GameObject* copy = w.Instantiate(*prefab, parent);
    w.NoteArtUser(tpl->name, copy);
    return copy;
}

// Holds one request at a time: a new name replaces the last, and null clears it.
void PrepareArt(const Template* tpl) {
    World& w = World::Current();
    w.art.prepared = tpl ? tpl->name : std::string();
}

// Copies a live object directly, so it needs no loaded content and notes no art user.
GameObject* Instantiate(GameObject* source, GameObject* parent) {
    if (!source) throw EngineError("null reference to an object to instantiate");
    return World::Current().Instantiate(*source, parent);
}

void Destroy(GameObject* o) { World::Current().Destroy(o); }
void Destroy(GameObject* o, float seconds) { World::Current().Destroy(o, seconds); }
void Destroy(Component* c) { World::Current().Destroy(c); }
std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) { return World::Current().FindWithTag(tag); }
void DelayedCall(float seconds, std::function<void()> fn, std::string label) {
    World::Current().DelayedCall(seconds, std::move(fn), std::move(label));
}
void LoadScene(const std::string& name) { World::Current().LoadScene(name); }
void RequireScene(const std::string& name) { World::Current().RequireScene(name); }
GameObject* NewGameObject(const std::string& name) { return World::Current().CreateObject(name); }

float Time::deltaTime() { return World::Current().deltaTime(); }
double Time::time() { return World::Current().time(); }
float Time::timeScale() { return World::Current().timeScale(); }
void Time::SetTimeScale(float s) { World::Current().SetTimeScale(s); }

void RegisterEngineClasses() {
    RegisterClass<Animator>();
    RegisterClass<AudioSource>();
    RegisterClass<BoxCollider>();
    RegisterClass<CircleCollider>();
    RegisterClass<SpriteRenderer>();
    RegisterClass<Camera>();
    RegisterClass<Canvas>();
    RegisterClass<Image>();
    RegisterClass<Text>();
    RegisterClass<Button>();
    RegisterClass<DebugProbe>();
    RegisterExtraEngineClasses();
}

}  // namespace platform
