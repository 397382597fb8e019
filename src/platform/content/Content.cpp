/*
 * Fills tables of named assets from a pack and builds scene objects from the descriptions stored
 * beside them. Pack bytes come from a file mapping or from an owned string; audio, font, page and
 * template records only point into that memory, so it has to live as long as they do. Building
 * takes two passes: objects and components are created first, and fields are bound afterwards, so
 * a field can refer to an object described later. Scenes are activated once fully bound, while
 * prefabs are built on demand and remembered per template. Attach gives a world the callbacks that
 * lead back here.
 */
#include "platform/content/Content.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <stdexcept>

#include "platform/reflect/Registry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

// These overloads read the name straight through the pointer, so the asset must not be null.
const std::string& AssetName(const Sprite* a) { return a->name; }
const std::string& AssetName(const Material* a) { return a->name; }
const std::string& AssetName(const AudioClip* a) { return a->name; }
const std::string& AssetName(const AnimatorController* a) { return a->name; }
const std::string& AssetName(const Template* a) { return a->name; }
const std::string& AssetName(const Font* a) { return a->name; }

Content::Content() = default;
// Only LoadPack sets mapped_; content made by FromValue has nothing to unmap. Views into the pack,
// such as audio and font bytes, dangle after this.
Content::~Content() {
    if (mapped_) munmap(mapped_, mappedSize_);
}

// Copies the parsed header into the content's tables. The order matters: materials look up sprites
// and controllers look up clips, so the tables they point into are filled first. A name that
// occurs twice keeps its last record.
struct ContentLoader {
    static void Fill(Content& c, pack::Header h, std::string_view blobs) {
        c.signature_ = h.signature;
        // Pages keep the header's order because a sprite refers to its page by index.
        for (const pack::PageRecord& p : h.pages) c.pages_.push_back({p.w, p.h, pack::Slice(blobs, p.png), p.group});
        for (const pack::SpriteRecord& s : h.sprites) {
            auto sp = std::make_unique<Sprite>();
            sp->name = s.name;
            sp->page = s.page;
            sp->x = s.x;
            sp->y = s.y;
            sp->w = s.w;
            sp->h = s.h;
            sp->unitsW = static_cast<float>(s.unitsW);
            sp->unitsH = static_cast<float>(s.unitsH);
            sp->pivotX = static_cast<float>(s.pivotX);
            sp->pivotY = static_cast<float>(s.pivotY);
            // std::move is only a cast here: the pointer leaves sp inside the assignment, after
            // sp->name has been read as the key. The other tables below use the same form.
            c.sprites_[sp->name] = std::move(sp);
        }
        for (const pack::MaterialRecord& m : h.materials) {
            auto mat = std::make_unique<Material>();
            mat->name = m.name;
            // An unknown sprite name gives a null sprite, not an error. A material without a color
            // keeps the default one.
            if (m.sprite.IsString()) mat->sprite = c.FindSprite(m.sprite.AsString());
            if (!m.color.IsNull()) ParseColor(m.color, mat->color);
            c.materials_[mat->name] = std::move(mat);
        }
        for (const pack::AudioRecord& a : h.audio) {
            auto clip = std::make_unique<AudioClip>();
            clip->name = a.name;
            clip->length = static_cast<float>(a.length);
            clip->loop = a.loop;
            clip->format = a.format;
            clip->data = pack::Slice(blobs, a.data);
            c.audio_[clip->name] = std::move(clip);
        }
        for (const pack::NamedBlob& f : h.fonts) {
            auto font = std::make_unique<Font>();
            font->name = f.name;
            font->data = pack::Slice(blobs, f.data);
            c.fonts_[font->name] = std::move(font);
        }
        // Clips go in before the controllers, whose lambda turns clip names into pointers to these
        // entries. Each clip sits in its own allocation, so the pointers stay good as the map
        // grows.
        for (const auto& [n, v] : h.clips.entries()) c.clips_[n] = std::make_unique<AnimationClip>(ClipFromValue(n, v));
        for (const auto& [n, v] : h.controllers.entries())
            c.controllers_[n] = std::make_unique<AnimatorController>(
                ControllerFromValue(n, v, [&c](const std::string& cn) { return c.FindClip(cn); }));
        for (const pack::NamedBlob& t : h.templates) {
            auto tpl = std::make_unique<Template>();
            tpl->name = t.name;
            tpl->encoded = pack::Slice(blobs, t.data);
            c.templates_[tpl->name] = std::move(tpl);
        }
        for (auto& [n, v] : h.scenes.entries()) c.scenes_[n] = std::move(v);
    }
};

// The signature is stored but not compared with the running build, unlike in LoadPack. Only a
// BindError gets the "content: " prefix; other exceptions pass through unchanged.
std::unique_ptr<Content> Content::FromValue(const Value& header, std::string blobs) {
    auto c = std::make_unique<Content>();
    // The bytes must reach their final home before Fill slices them: views into the parameter
    // would dangle once this function returns.
    c->blobs_ = std::move(blobs);
    try {
        ContentLoader::Fill(*c, pack::ReadHeader(header), c->blobs_);
    } catch (const BindError& e) {
        throw std::runtime_error(std::string("content: ") + e.what());
    }
    return c;
}

std::unique_ptr<Content> Content::LoadPack(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open pack " + path + ": " + std::strerror(errno));
    struct stat st {};
    // This also stops an empty file, for which mmap would fail because of its zero length. A
    // failed fstat ends with the same message.
    if (fstat(fd, &st) != 0 || st.st_size < 16) {
        ::close(fd);
        throw std::runtime_error(path + " is not a game pack (too short)");
    }
    size_t size = static_cast<size_t>(st.st_size);
    // The mapping stays valid after the descriptor is closed, so the file need not be kept open.
    void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    // mmap reports failure with MAP_FAILED, which is not a null pointer.
    if (map == MAP_FAILED) throw std::runtime_error("cannot map pack " + path);
    auto c = std::make_unique<Content>();
    // From here on the content owns the mapping, so any exception thrown below unmaps it through
    // the destructor.
    c->mapped_ = map;
    c->mappedSize_ = size;
    pack::PackView view = pack::ReadPack(std::string_view(static_cast<const char*>(map), size), path);
    // The signature is read from the raw header before the records are parsed. A pack of another
    // build is thus reported as one to rebuild, not as damaged. A missing signature shows as "?"
    // in the message.
    const Value* sig = view.header.IsMap() ? view.header.Find("signature") : nullptr;
    std::string packSig = sig && sig->IsString() ? sig->AsString() : "?";
    std::string ours = Registry::Instance().Signature();
    if (packSig != ours)
        throw std::runtime_error(path + " was baked by another build of the game (pack " + packSig + ", game " + ours +
                                 "): rebuild the pack");
    try {
        // packSig is a copy, but sig points into the header and must not be used after this move.
        ContentLoader::Fill(*c, pack::ReadHeader(std::move(view.header)), view.blobs);
    } catch (const std::exception& e) {
        throw std::runtime_error(path + " is damaged: " + e.what());
    }
    return c;
}

// Generates one lookup per asset table. The name must match exactly, and an unknown one gives
// null. The returned pointer belongs to the content and is valid only while the content lives.
#define PRED_FIND(Fn, T, member)                                \
    const T* Content::Fn(const std::string& n) const {          \
        auto it = member.find(n);                               \
        return it == member.end() ? nullptr : it->second.get(); \
    }
PRED_FIND(FindSprite, Sprite, sprites_)
PRED_FIND(FindMaterial, Material, materials_)
PRED_FIND(FindAudio, AudioClip, audio_)
PRED_FIND(FindClip, AnimationClip, clips_)
PRED_FIND(FindController, AnimatorController, controllers_)
PRED_FIND(FindTemplate, Template, templates_)
PRED_FIND(FindFont, Font, fonts_)
#undef PRED_FIND

std::vector<std::string> Content::SceneNames() const {
    // The map is ordered by key, so the names come out sorted.
    std::vector<std::string> out;
    for (const auto& [n, v] : scenes_) out.push_back(n);
    return out;
}

// Returns a reference into the scene table, not a copy. BuildScene depends on that, as it keeps
// pointers to the items inside while it builds.
const Value& Content::SceneDesc(const std::string& name) const {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) throw EngineError("no scene named \"" + name + "\" in the pack");
    return it->second;
}

// Decodes the bytes anew on every call. The caller owns the result and must keep it alive while
// using pointers into it.
Value Content::TemplateDesc(const Template& t) const { return Value::Decode(t.encoded); }

// ---- building ------------------------------------------------------------------------

namespace {

// Answers the lookups that fields make while they are bound: object paths, asset names and event
// calls. It keeps references to the content and the root list, so it must not outlive the
// BuildObjects call that creates it. Its methods use pointers right after their null checks and so
// rely on Fail throwing.
class FileBinder : public Binder {
public:
    FileBinder(const Content& c, const std::vector<GameObject*>& roots, bool isTemplate)
            : content_(c), roots_(roots), template_(isTemplate) {}

    // In a template the path starts below the first root. In a scene the first segment names a
    // root and the rest is looked up from it: "/Menu/Panel/Title" loses its slash, picks a root
    // called "Menu" and asks it for "Panel/Title".
    GameObject* ResolveObject(const std::string& path, const Value& at) override {
        GameObject* found = nullptr;
        if (template_) {
            if (!roots_.empty()) found = roots_[0]->FindPath(path);
        } else {
            std::string p = path;
            if (!p.empty() && p[0] == '/') p = p.substr(1);
            auto slash = p.find('/');
            // Without a slash, find gives npos and substr returns the whole path, so the path
            // names a root itself.
            std::string first = p.substr(0, slash);
            for (GameObject* r : roots_) {
                if (r->name() != first) continue;
                // Roots may share a name. If this one lacks the rest of the path, the loop goes on
                // to the next one with that name.
                found = slash == std::string::npos ? r : r->FindPath(p.substr(slash + 1));
                if (found) break;
            }
        }
        if (!found) Fail(at, "no object at path \"" + path + "\"");
        return found;
    }

    // The result loses its type, so kind alone tells the caller what the pointer really is. A kind
    // with no case here would end as an unknown asset.
    const void* ResolveAsset(AssetKind kind, const std::string& name, const Value& at) override {
        const void* a = nullptr;
        switch (kind) {
            case AssetKind::Sprite: a = content_.FindSprite(name); break;
            case AssetKind::Material: a = content_.FindMaterial(name); break;
            case AssetKind::AudioClip: a = content_.FindAudio(name); break;
            case AssetKind::Controller: a = content_.FindController(name); break;
            case AssetKind::Template: a = content_.FindTemplate(name); break;
            case AssetKind::Font: a = content_.FindFont(name); break;
        }
        if (!a) Fail(at, std::string("unknown ") + AssetKindName(kind) + " \"" + name + "\"");
        return a;
    }

    // Checks an event call at build time, so that a wrong class, operation, argument, scene name
    // or target fails while loading and not when the event fires.
    void CheckCall(const EventCall& call, const Value& at) override {
        const ClassInfo* cls = Registry::Instance().Find(call.className);
        if (!cls) Fail(at, "unknown component class \"" + call.className + "\"");
        const OperationInfo* op = cls->FindOperation(call.operation);
        if (!op) Fail(at, call.className + " has no operation \"" + call.operation + "\"");
        if (op->arg == ArgKind::None && !call.arg.IsNull())
            Fail(at, call.className + "." + call.operation + " takes no argument");
        if (op->arg != ArgKind::None) {
            if (call.arg.IsNull())
                Fail(at, call.className + "." + call.operation + " needs " + ArgKindName(op->arg) + " as arg");
            bool fits = false;
            switch (op->arg) {
                case ArgKind::Int:
                    // The value must also fit an int: 2147483648, one past INT_MAX, is refused and
                    // not cut down.
                    fits = call.arg.kind() == Value::Kind::Int && call.arg.AsInt() >= INT_MIN &&
                           call.arg.AsInt() <= INT_MAX;
                    break;
                case ArgKind::Float: fits = call.arg.IsNumber(); break;
                case ArgKind::Bool: fits = call.arg.kind() == Value::Kind::Bool; break;
                // An integer is accepted as text too, so a scene called "3" may be given as a bare
                // 3. The scene check below turns it into text with ToJson.
                case ArgKind::String: fits = call.arg.IsString() || call.arg.kind() == Value::Kind::Int; break;
                case ArgKind::None: fits = true; break;
            }
            if (!fits) Fail(at, call.className + "." + call.operation + " needs " + ArgKindName(op->arg) + " as arg");
            if (op->namesScene && !content_.HasScene(call.arg.IsString() ? call.arg.AsString() : call.arg.ToJson())) {
                std::string names;
                for (const std::string& n : content_.SceneNames()) names += (names.empty() ? "" : ", ") + n;
                Fail(call.arg.pos.line ? call.arg : at,
                     call.className + "." + call.operation + " loads scene \"" +
                         (call.arg.IsString() ? call.arg.AsString() : call.arg.ToJson()) +
                         "\", which the content does not have (scenes: " + names + ")");
            }
        }
        // A call without a target passes, since there is no object to inspect. With one, the
        // component is found even if it was described later, because all components exist before
        // binding starts.
        GameObject* target = call.target.get();
        if (target && !target->GetComponentByClass(call.className))
            Fail(at, "target \"" + target->Path() + "\" has no component " + call.className);
    }

private:
    const Content& content_;
    const std::vector<GameObject*>& roots_;
    bool template_;
};

// A component created in the first pass, waiting for its fields. desc points into the caller's
// description, which has to stay alive until binding is done.
struct Pending {
    Component* comp;
    const Value* desc;
};

// This returns when errors are being collected, so every caller must be able to carry on
// afterwards by skipping the bad part or keeping its default.
void Report(const BuildOptions& o, const SourcePos& pos, const std::string& msg) {
    if (!o.errors) throw BindError(pos, msg);
    o.errors->push_back({pos, msg});
}

// Leaves out untouched on failure, so a malformed pos or scale keeps the value the object already
// had.
bool ReadVec2(const Value& v, Vec2& out) {
    if (!v.IsList() || v.size() != 2 || !v.items()[0].IsNumber() || !v.items()[1].IsNumber()) return false;
    out = {static_cast<float>(v.items()[0].AsFloat()), static_cast<float>(v.items()[1].AsFloat())};
    return true;
}

// Creates one object and, recursively, its children, but only queues the components' fields in
// pend. Returns null only when the description is not a map; after other collected errors the
// object is still made, so one run can report more of its problems.
GameObject* BuildOne(World& w, const Value& d, GameObject* parent, const BuildOptions& o, std::vector<Pending>& pend) {
    if (!d.IsMap()) {
        Report(o, d.pos, "an object must be a map {name, components, children, ...}");
        return nullptr;
    }
    const Value* nameV = d.Find("name");
    std::string name = nameV && nameV->IsString() ? nameV->AsString() : "";
    if (name.empty()) Report(o, d.pos, "an object needs a name");
    // Only an object without a parent gets the asset flag; children are created with false even in
    // a prefab build.
    GameObject* obj = w.NewObjectRaw(name, parent, o.asset && !parent);
    for (const auto& [k, v] : d.entries()) {
        // The name was used above, and the two lists are handled after this loop, once the
        // object's own values are set.
        if (k == "name" || k == "components" || k == "children") continue;
        if (k == "tag") {
            if (v.IsString())
                obj->SetTag(v.AsString());
            else
                Report(o, v.pos, "tag must be a text");
        } else if (k == "active") {
            if (v.kind() == Value::Kind::Bool)
                obj->InitActiveSelf(v.AsBool());
            else
                Report(o, v.pos, "active must be true or false");
        } else if (k == "pos") {
            if (!ReadVec2(v, obj->transform.position)) Report(o, v.pos, "pos must be [x, y]");
        } else if (k == "rot") {
            if (v.IsNumber())
                obj->transform.rotation = static_cast<float>(v.AsFloat());
            else
                Report(o, v.pos, "rot must be a number (degrees)");
        } else if (k == "scale") {
            // One number scales both axes, so 2 means the same as [2, 2].
            if (v.IsNumber())
                obj->transform.scale = {static_cast<float>(v.AsFloat()), static_cast<float>(v.AsFloat())};
            else if (!ReadVec2(v, obj->transform.scale))
                Report(o, v.pos, "scale must be a number or [sx, sy]");
        } else if (k == "alpha") {
            if (v.IsNumber())
                obj->alpha = static_cast<float>(v.AsFloat());
            else
                Report(o, v.pos, "alpha must be a number");
        } else if (k == "rect") {
            // Set before the contents are checked, so an empty map is enough to give the object a
            // rect with default values.
            obj->rect.present = true;
            if (!v.IsMap()) {
                Report(o, v.pos, "rect must be a map {anchorMin, anchorMax, anchor, pivot, pos, size}");
                continue;
            }
            for (const auto& [rk, rv] : v.entries()) {
                Vec2 p;
                // The value's shape is tested before its key, so an unknown key that does not hold
                // a pair is reported as a malformed pair.
                if (!ReadVec2(rv, p)) {
                    Report(o, rv.pos, "rect." + rk + " must be [x, y]");
                    continue;
                }
                // "anchor" writes both corners. If it appears together with anchorMin or
                // anchorMax, whichever is visited last wins.
                if (rk == "anchorMin")
                    obj->rect.anchorMin = p;
                else if (rk == "anchorMax")
                    obj->rect.anchorMax = p;
                else if (rk == "anchor")
                    obj->rect.anchorMin = obj->rect.anchorMax = p;
                else if (rk == "pivot")
                    obj->rect.pivot = p;
                else if (rk == "pos")
                    obj->rect.anchoredPosition = p;
                else if (rk == "size")
                    obj->rect.sizeDelta = p;
                else
                    Report(
                        o, rv.pos,
                        "unknown key \"" + rk + "\" in rect (expected anchorMin, anchorMax, anchor, pivot, pos, size)");
            }
        } else {
            Report(
                o, v.pos,
                "unknown key \"" + k +
                    "\" in an object (expected name, tag, active, pos, rot, scale, alpha, rect, components, children)");
        }
    }
    if (const Value* comps = d.Find("components")) {
        if (!comps->IsList())
            Report(o, comps->pos, "components must be a list");
        else
            for (const Value& cd : comps->items()) {
                const Value* cls = cd.IsMap() ? cd.Find("class") : nullptr;
                if (!cls || !cls->IsString()) {
                    Report(o, cd.pos, "a component needs class: its class name");
                    continue;
                }
                const ClassInfo* info = Registry::Instance().Find(cls->AsString());
                if (!info) {
                    Report(o, cls->pos, "unknown component class \"" + cls->AsString() + "\"");
                    continue;
                }
                Component& c = w.AddComponentRaw(*obj, *info);
                // Fields wait until every object exists, because they may name objects that have
                // not been created yet.
                pend.push_back({&c, &cd});
            }
    }
    // This object's components are already queued, so parents' fields are bound before those of
    // their children.
    if (const Value* ch = d.Find("children")) {
        if (!ch->IsList())
            Report(o, ch->pos, "children must be a list");
        else
            for (const Value& cd : ch->items()) BuildOne(w, cd, obj, o, pend);
    }
    return obj;
}

}  // namespace

// First creates all objects and then binds all fields. When errors are collected, a description
// that is not a map adds no root, so the result can be shorter than descs or even empty.
std::vector<GameObject*> BuildObjects(World& world, const Content& content, const std::vector<const Value*>& descs,
                                      GameObject* parent, const BuildOptions& opts) {
    std::vector<GameObject*> roots;
    std::vector<Pending> pend;
    for (const Value* d : descs)
        if (GameObject* o = BuildOne(world, *d, parent, opts, pend)) roots.push_back(o);
    // The binder resolves paths through roots, so it comes into use only after that list is
    // complete.
    FileBinder binder(content, roots, opts.isTemplate);
    for (const Pending& p : pend) {
        const ClassInfo& cls = p.comp->classInfo();
        for (const auto& [k, v] : p.desc->entries()) {
            // The class name was consumed when the component was created and is not a field.
            if (k == "class") continue;
            const FieldInfo* f = cls.FindField(k);
            if (!f) {
                std::string names;
                for (const auto& fi : cls.fields) names += (names.empty() ? "" : ", ") + fi.name;
                Report(opts, v.pos,
                       cls.name + " has no field \"" + k + "\"" +
                           (names.empty() ? std::string(" (it has no fields)") : " (fields: " + names + ")"));
                continue;
            }
            try {
                f->bind(*p.comp, v, binder);
            } catch (const BindError& e) {
                // Adds the class and field to the message and keeps the position of the offending
                // value. When collecting, binding goes on with the next field, so one bad value
                // does not hide others.
                Report(opts, e.pos, cls.name + "." + k + ": " + e.what());
            }
        }
    }
    return roots;
}

// Works on objects whose fields are already bound, since it reads each Animator's controller. A
// clip used by several states is checked once for each, so its problems can be listed more than
// once.
void CheckBuilt(const std::vector<GameObject*>& roots, std::vector<ContentError>& errors) {
    std::vector<GameObject*> all;
    // A lambda cannot call itself by name, hence the std::function. Parents are listed before
    // their children.
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
        all.push_back(o);
        for (GameObject* c : o->children()) walk(c);
    };
    for (GameObject* r : roots) walk(r);
    for (GameObject* o : all) {
        auto* an = o->GetComponent<Animator>();
        if (!an || !an->controller) continue;
        for (const AnimState& st : an->controller->states) {
            if (!st.clip) continue;
            for (const AnimEvent& e : st.clip->events) {
                // Events are matched against all components on the Animator's own object, not on
                // its children, and one with the operation is enough. An unwanted argument still
                // counts as a match, so it does not also raise the error for a missing operation.
                bool any = false;
                for (Component* c : o->components())
                    if (const OperationInfo* op = c->classInfo().FindOperation(e.function)) {
                        any = true;
                        if (op->arg == ArgKind::None && !e.arg.IsNull())
                            errors.push_back({e.arg.pos, "event " + e.function + " of clip \"" + st.clip->name +
                                                             "\" passes an argument, but " + c->className() + "." +
                                                             e.function + " takes none"});
                    }
                if (!any)
                    errors.push_back({e.pos, "clip \"" + st.clip->name + "\" (controller \"" + an->controller->name +
                                                 "\" on " + o->Path() + ") has event \"" + e.function +
                                                 "\", but no component on that object has this operation"});
            }
            for (const AnimTrack& t : st.clip->tracks) {
                // Track paths start at the object that holds the Animator.
                GameObject* target = o->FindPath(t.path);
                if (!target) {
                    errors.push_back({t.pos, "clip \"" + st.clip->name + "\" animates \"" + t.path +
                                                 "\", which is not found from " + o->Path()});
                    continue;
                }
                // Class.field tracks are skipped at run time when the target
                // lacks the component: silent in play, so refused here.
                const auto dot = t.prop.find('.');
                // A prop counts as Class.field if it has a dot and starts with a capital:
                // "Door.angle" needs a Door component, while "pos.x" is passed over. An empty prop
                // has no dot, so prop[0] is not reached. The cast is needed because isupper is
                // undefined for negative char values.
                if (dot == std::string::npos || !std::isupper(static_cast<unsigned char>(t.prop[0]))) continue;
                const std::string cls = t.prop.substr(0, dot);
                if (!target->GetComponentByClass(cls))
                    errors.push_back({t.pos, "clip \"" + st.clip->name + "\" animates " + t.prop + " of \"" +
                                                 target->Path() + "\", which has no " + cls + " component"});
            }
        }
    }
}

// The default options make the first problem throw, before any object is activated. Activation
// waits until all roots are built and bound, so creation callbacks can rely on the references
// between them.
void Content::BuildScene(World& world, const std::string& name) const {
    const Value& desc = SceneDesc(name);
    const Value* objs = desc.Find("objects");
    std::vector<const Value*> descs;
    // A scene without "objects" is allowed and builds nothing.
    if (objs)
        for (const Value& v : objs->items()) descs.push_back(&v);
    BuildOptions opts;
    std::vector<GameObject*> roots = BuildObjects(world, *this, descs, nullptr, opts);
    for (GameObject* r : roots) world.Activate(r);
}

GameObject* Content::Prefab(World& world, const Template& t) const {
    auto it = prefabs_.find(&t);
    // The remembered object counts only if it belongs to this world and its slot and generation
    // still lead to an object; otherwise the prefab is built again. There is one entry per
    // template, so asking from a second world replaces the first world's entry.
    if (it != prefabs_.end() && it->second.first == &world)
        if (GameObject* o = world.ObjectAt(it->second.second.slot(), it->second.second.gen())) return o;
    // Must outlive BuildObjects, whose queued components point into it. Nothing refers to it after
    // binding.
    Value desc = TemplateDesc(t);
    const Value* root = desc.Find("root");
    if (!root) throw EngineError("template " + t.name + " has no root");
    BuildOptions opts;
    opts.asset = true;
    opts.isTemplate = true;
    std::vector<GameObject*> roots = BuildObjects(world, *this, {root}, nullptr, opts);
    // roots[0] exists because no error list is set: a root that is not a map throws instead of
    // leaving the list empty.
    prefabs_[&t] = {&world, ObjectRef(roots[0])};
    return roots[0];
}

// Safe to call with any bytes, since those outside the mapping are left alone. Dropped pages lose
// nothing: the mapping is read-only, so they still match the file.
void Content::LetGo(std::string_view bytes) const {
    if (!mapped_ || bytes.empty()) return;
    const auto base = reinterpret_cast<uintptr_t>(mapped_);
    auto from = reinterpret_cast<uintptr_t>(bytes.data());
    auto to = from + bytes.size();
    if (from < base || to > base + mappedSize_) return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // Rounds the start up and the end down, so neighbouring data sharing a page is kept. With
    // 4096-byte pages, bytes 5000 to 14000 release only 8192 to 12288. Bytes 5000 to 8000 give a
    // start of 8192 and an end of 4096, so nothing is released.
    from = (from + page - 1) / page * page;  // whole pages inside the bytes only
    to = to / page * page;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

// The callbacks capture this content by pointer, so it must outlive the world's use of them. The
// cast is needed because the world holds a non-const pointer.
void Content::Attach(World& world) const {
    world.content = const_cast<Content*>(this);
    world.sceneBuilder = [this](World& w, const std::string& name) { BuildScene(w, name); };
    world.sceneExists = [this](const std::string& name) { return HasScene(name); };
}

}  // namespace platform
