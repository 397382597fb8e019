#pragma once
// Everything the game loads: the baked pack (assets, scenes, templates) and
// the building of scene objects from content descriptions.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/content/Assets.h"
#include "platform/content/PackFormat.h"
#include "platform/reflect/FieldTraits.h"
#include "platform/reflect/Value.h"

namespace platform {

class World;
class GameObject;

class Content {
public:
    Content();
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // Opens a baked pack. Throws std::runtime_error with a clear message for a
    // missing file, a file that is not a pack, or a pack of another build.
    static std::unique_ptr<Content> LoadPack(const std::string& path);
    // Builds content from a pack's header value and its blob area (tests and the bake).
    static std::unique_ptr<Content> FromValue(const Value& header, std::string blobs);

    const Sprite* FindSprite(const std::string& n) const;
    const Material* FindMaterial(const std::string& n) const;
    const AudioClip* FindAudio(const std::string& n) const;
    const AnimationClip* FindClip(const std::string& n) const;
    const AnimatorController* FindController(const std::string& n) const;
    const Template* FindTemplate(const std::string& n) const;
    const Font* FindFont(const std::string& n) const;
    const std::vector<TexturePage>& pages() const { return pages_; }
    std::vector<std::string> SceneNames() const;
    bool HasScene(const std::string& n) const { return scenes_.count(n) > 0; }
    const std::map<std::string, std::unique_ptr<AudioClip>>& audio() const { return audio_; }
    const std::map<std::string, std::unique_ptr<Sprite>>& sprites() const { return sprites_; }
    const std::map<std::string, std::unique_ptr<Template>>& templates() const { return templates_; }
    const std::map<std::string, std::unique_ptr<AnimatorController>>& controllers() const { return controllers_; }
    const std::string& signature() const { return signature_; }

    // Builds the named scene into `world` and runs creation callbacks.
    void BuildScene(World& world, const std::string& name) const;
    // The hidden prefab of a template in this world (built on first use).
    GameObject* Prefab(World& world, const Template& t) const;
    const Value& SceneDesc(const std::string& name) const;
    Value TemplateDesc(const Template& t) const;

    // Gives the memory of bytes inside the mapped pack back to the system
    // (a texture page once decoded); they are read again from the file if
    // ever needed. Bytes not in a mapped pack stay as they are.
    void LetGo(std::string_view bytes) const;

    // Installs this content as the world's scene builder and asset source.
    void Attach(World& world) const;

private:
    friend struct ContentLoader;
    std::string blobs_;       // owned copy of the blob area (or the mapped pack)
    void* mapped_ = nullptr;  // mmap of the pack file
    size_t mappedSize_ = 0;
    std::string signature_;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, std::unique_ptr<Material>> materials_;
    std::map<std::string, std::unique_ptr<AudioClip>> audio_;
    std::map<std::string, std::unique_ptr<AnimationClip>> clips_;
    std::map<std::string, std::unique_ptr<AnimatorController>> controllers_;
    std::map<std::string, std::unique_ptr<Template>> templates_;
    std::map<std::string, std::unique_ptr<Font>> fonts_;
    std::map<std::string, Value> scenes_;
    std::vector<TexturePage> pages_;
    mutable std::unordered_map<const Template*, std::pair<World*, ObjectRef>> prefabs_;
};

// ---- building objects from content descriptions -------------------------------

// One problem found while building or checking content.
struct ContentError {
    SourcePos pos;
    std::string message;
    std::string Describe() const { return pos.Describe() + ": " + message; }
};

struct BuildOptions {
    bool asset = false;                           // a prefab: no callbacks, not in the scene
    std::vector<ContentError>* errors = nullptr;  // collect and go on (the bake); null = throw the first
    bool isTemplate = false;                      // paths are relative to the single root
};

// Builds the objects described by `descs` (each an object description) under
// `parent`; returns the roots. Creation callbacks are NOT run (see World::Activate).
std::vector<GameObject*> BuildObjects(World& world, const Content& content, const std::vector<const Value*>& descs,
                                      GameObject* parent, const BuildOptions& opts);

// Checks built objects the way the bake must: animation events, clip track
// paths and controllers' use. Appends problems to `errors`.
void CheckBuilt(const std::vector<GameObject*>& roots, std::vector<ContentError>& errors);

}  // namespace platform
