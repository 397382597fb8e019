/*
 * Turns a folder of YAML content and SVG art, plus generated audio and fonts, into one pack file,
 * or only checks that it could. Sources are read into maps by name, a header is made from them,
 * and the platform's own loader builds each scene and template from that header to find mistakes.
 * If nothing was reported, the art is rasterised and packed, the raw bytes are joined into one
 * string, and the header is made a second time with the offsets now known. Errors gather in one
 * shared report, and a non-empty list stops the work before the pack is written.
 */
#include "Bake.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "YamlSource.h"
#include "art/art.h"
#include "platform/content/ContentChecks.h"
#include "platform/reflect/Registry.h"
#include "platform/render/Render.h"
#include "platform/scene/World.h"

namespace fs = std::filesystem;

namespace bake {
using platform::ContentError;
using platform::SourcePos;
using platform::Value;

namespace {

SourcePos FilePos(const std::string& shown) {
    SourcePos p;
    p.file = std::make_shared<const std::string>(shown);
    p.line = 1;
    p.col = 1;
    return p;
}

// Reads in binary mode so that the string's size is the file's size; offsets into the pack are
// counted from it. An empty file gives an empty string, one that cannot be opened throws, and the
// callers turn that into a report entry.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One SVG file. The name is the file's stem and is what content refers to, path is used for
// reading, and shown is the normalised path for messages.
struct SpriteSource {
    std::string name, path, shown;
    bake::SvgHeader header;
};

// One line of the audio manifest. Length and loop are taken from that line as written; the audio
// file itself is not opened until the pack is written.
struct AudioSource {
    std::string name, path;
    double length = 0;
    bool loop = false;
};

// Holds the state of a single bake. The maps, blobs and errors only accumulate from step to step,
// so an instance is good for one Run, and the steps depend on the order Run gives them.
class Baker {
public:
    explicit Baker(const BakeOptions& o) : opt_(o) {}

    // Reading and checking carry on past errors, so one run can report many of them. There are two
    // gates: nothing is summed up or written unless the checks left the report empty, and
    // WritePack has gates of its own for art and for files it cannot read.
    BakeReport Run() {
        if (!fs::is_directory(opt_.assetsDir)) {
            report_.errors.push_back({FilePos(opt_.assetsDir), "not a folder of game assets"});
            return report_;
        }
        Scan();
        ReadAudioManifest();
        for (const auto& f : yamlFiles_) ReadSource(f);
        Value header = MakeHeader();
        // Must follow MakeHeader, which fills templateBlobs_; the template offsets in the header
        // point into this string.
        std::string blobs = templateBlobs_;
        CheckContent(header, blobs);
        // Whatever else is wrong comes first: these would only follow from it.
        if (report_.ok()) RequireScenes();
        if (!report_.ok()) return report_;
        std::ostringstream sum;
        sum << "content ok: " << scenes_.size() << " scene(s), " << templates_.size() << " template(s), "
            << clips_.size() << " clip(s), " << controllers_.size() << " controller(s), " << sprites_.size()
            << " sprite(s), " << audio_.size() << " audio clip(s) in " << yamlFiles_.size() << " source file(s)";
        report_.summary = sum.str();
        // The summary is already set here, so a check alone still reports its counts while leaving
        // the disk untouched.
        if (opt_.checkOnly) return report_;
        WritePack();
        return report_;
    }

private:
    // A folder with no content, or content with no scene to start, bakes a
    // pack that cannot play.
    void RequireScenes() {
        if (yamlFiles_.empty())
            report_.errors.push_back({FilePos(opt_.assetsDir), "no content files (.yaml) in this folder"});
        else if (scenes_.empty())
            report_.errors.push_back(
                {FilePos(opt_.assetsDir), "no scene: the game needs a content file with scene: and objects:"});
        else if (!opt_.startScene.empty() && !scenes_.count(opt_.startScene))
            report_.errors.push_back(
                {FilePos(opt_.assetsDir), "no scene \"" + opt_.startScene + "\", which the game starts with"});
    }

    std::string Shown(const fs::path& p) const { return p.lexically_normal().string(); }

    // Collects content and art from the whole tree. Extensions are compared as written, so an
    // upper-case .SVG is passed over like any other unknown file.
    void Scan() {
        std::vector<fs::path> all;
        for (const auto& e : fs::recursive_directory_iterator(opt_.assetsDir))
            if (e.is_regular_file()) all.push_back(e.path());
        // Directory iteration has no promised order. Sorting fixes the order of sprites, and with
        // it the pack's layout, and also decides which of two files is the one reported as a
        // duplicate.
        std::sort(all.begin(), all.end());
        std::map<std::string, std::string> spriteFiles;
        for (const auto& p : all) {
            std::string ext = p.extension().string();
            if (ext == ".yaml" || ext == ".yml") {
                yamlFiles_.push_back(p.string());
            } else if (ext == ".svg") {
                SpriteSource s;
                s.name = p.stem().string();
                s.path = p.string();
                s.shown = Shown(p);
                // Names ignore folders: a/door.svg and b/door.svg are both "door". The first in
                // path order keeps the name and the second is reported and left out.
                if (auto it = spriteFiles.find(s.name); it != spriteFiles.end()) {
                    report_.errors.push_back(
                        {FilePos(s.shown), "sprite name \"" + s.name + "\" is also used by " + it->second});
                    continue;
                }
                try {
                    const std::string text = ReadFile(s.path);
                    s.header = bake::ParseSvgHeader(text, s.shown);
                    // The bake proper finds a broken body when it draws it.
                    if (opt_.checkOnly) bake::ValidateSvg(text, s.shown);
                } catch (const std::exception& e) {
                    report_.errors.push_back({FilePos(s.shown), e.what()});
                    continue;
                }
                // Claimed only after the header parsed, so a broken file does not make a sound one
                // of the same name look like a duplicate.
                spriteFiles[s.name] = s.shown;
                sprites_.push_back(std::move(s));
            }
        }
    }

    // Audio is optional: with no audio folder the bake goes on without clips, but once a folder is
    // named its manifest must exist. A line such as "tap tap.wav 0.14 0" gives the clip tap, 0.14
    // seconds long, not looped.
    void ReadAudioManifest() {
        if (opt_.audioDir.empty()) return;
        std::string manifest = (fs::path(opt_.audioDir) / "audio_manifest.txt").string();
        std::ifstream in(manifest);
        if (!in) {
            report_.errors.push_back({FilePos(manifest), "audio manifest not found (is the audio generated?)"});
            return;
        }
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            // Counted before blank and comment lines are skipped, so the number in an error
            // matches the line in the file.
            ++n;
            if (line.empty() || line[0] == '#') continue;
            std::istringstream ls(line);
            AudioSource a;
            std::string file;
            int loop = 0;
            if (!(ls >> a.name >> file >> a.length >> loop)) {
                SourcePos p = FilePos(manifest);
                p.line = n;
                report_.errors.push_back({p, "expected: name file length loop"});
                continue;
            }
            a.loop = loop != 0;
            a.path = (fs::path(opt_.audioDir) / file).string();
            audio_.push_back(a);
        }
    }

    // Only reports; the callers store the new definition all the same, so the last one wins for
    // the remaining checks. The error keeps such content from reaching a pack.
    void Dup(const std::map<std::string, Value>& m, const std::string& name, const Value& at, const char* what) {
        if (m.count(name)) report_.errors.push_back({at.pos, std::string(what) + " \"" + name + "\" is defined twice"});
    }

    // Sorts one file's sections into the maps by name. A file may hold a scene, a template and
    // shared definitions together, and a faulty section is reported without stopping the others.
    // What reaches scenes_ and templates_ has the right outer shape, and later steps rely on that.
    void ReadSource(const std::string& path) {
        std::string shown = Shown(path);
        // Compared after loading, to tell a map that is empty from one left empty by errors the
        // loader has just reported; the second needs no further message.
        const size_t before = report_.errors.size();
        Value doc = LoadYamlFile(path, shown, report_.errors);
        if (doc.IsNull() || (doc.IsMap() && doc.entries().empty() && report_.errors.size() == before)) {
            // An empty file is a file whose content was lost, not a choice.
            report_.errors.push_back({FilePos(shown), "empty content file (expected scene, template, clips, ...)"});
            return;
        }
        if (!doc.IsMap()) {
            report_.errors.push_back({doc.pos, "a content file is a map of sections (scene, template, clips, ...)"});
            return;
        }
        for (const auto& [k, v] : doc.entries()) {
            // defs: a place for YAML anchors that the rest of the file reuses.
            if (k == "scene" || k == "objects" || k == "template" || k == "root" || k == "defs") continue;
            if (k == "clips" || k == "controllers" || k == "materials") {
                if (!v.IsMap()) {
                    report_.errors.push_back({v.pos, k + " must be a map of name: definition"});
                    continue;
                }
                auto& target = k == "clips" ? clips_ : k == "controllers" ? controllers_ : materials_;
                for (const auto& [n, d] : v.entries()) {
                    Dup(target, n, d, k == "clips" ? "clip" : k == "controllers" ? "controller" : "material");
                    target[n] = d;
                }
                continue;
            }
            report_.errors.push_back(
                {v.pos, "unknown section \"" + k +
                            "\" (expected scene + objects, template + root, clips, controllers, materials, defs)"});
        }
        const Value* scene = doc.Find("scene");
        const Value* objects = doc.Find("objects");
        if (scene || objects) {
            if (!scene || !scene->IsString()) {
                report_.errors.push_back({doc.pos, "objects need a scene: name"});
            } else if (!objects || !objects->IsList()) {
                report_.errors.push_back({scene->pos, "scene \"" + scene->AsString() + "\" needs objects: a list"});
            } else {
                Dup(scenes_, scene->AsString(), *scene, "scene");
                // The scene's name lives on only as the map key. The value holds just objects,
                // known to be a list by now, so CheckContent can use Find("objects") without
                // testing it.
                Value s = Value::Map();
                s.Set("objects", *objects);
                scenes_[scene->AsString()] = s;
            }
        }
        const Value* tpl = doc.Find("template");
        const Value* root = doc.Find("root");
        if (tpl || root) {
            if (!tpl || !tpl->IsString()) {
                report_.errors.push_back({doc.pos, "root needs a template: name"});
            } else if (!root || !root->IsMap()) {
                report_.errors.push_back({tpl->pos, "template \"" + tpl->AsString() + "\" needs root: an object"});
            } else {
                Dup(templates_, tpl->AsString(), *tpl, "template");
                // Unlike a scene, a template carries its name inside, because each is encoded into
                // a blob of its own. Root is known to be a map at this point.
                Value t = Value::Map();
                t.Set("name", *tpl);
                t.Set("root", *root);
                templates_[tpl->AsString()] = t;
            }
        }
    }

    // Builds the pack header from all that was read and runs twice. The first time, before any art
    // is drawn, page positions and the audio and font ranges are still at their defaults; that is
    // enough for CheckContent. The second time, from WritePack, atlasRects_, pages_ and the blob
    // maps are filled. Errors for materials, clips and controllers come from here, and the second
    // run is reached only if the first found none.
    Value MakeHeader() {
        platform::pack::Header h;
        h.signature = platform::Registry::Instance().Signature();
        std::set<std::string> spriteNames;
        for (const auto& s : sprites_) {
            spriteNames.insert(s.name);
            platform::pack::SpriteRecord r;
            r.name = s.name;
            // Missing on the first run, when nothing has been packed; the record then keeps its
            // default page and rectangle. The sizes in units below come from the SVG header and
            // are right both times.
            if (auto it = atlasRects_.find(s.name); it != atlasRects_.end()) {
                r.page = it->second.page;
                r.x = it->second.x;
                r.y = it->second.y;
                r.w = it->second.w;
                r.h = it->second.h;
            }
            r.unitsW = s.header.unitsW;
            r.unitsH = s.header.unitsH;
            r.pivotX = s.header.pivotX;
            r.pivotY = s.header.pivotY;
            h.sprites.push_back(std::move(r));
        }
        h.pages = pages_;
        // Every sprite has a material of its own name; named materials add tints and reuse.
        for (const auto& s : sprites_) h.materials.push_back({s.name, Value::Str(s.name), Value()});
        for (const auto& [n, d] : materials_) {
            // Sprites have already added a material under their own names, so a second one would
            // make the name ambiguous.
            if (spriteNames.count(n)) {
                report_.errors.push_back(
                    {d.pos,
                     "material \"" + n + "\" has the name of a sprite, which already has a material of that name"});
                continue;
            }
            if (!d.IsMap()) {
                report_.errors.push_back({d.pos, "a material is {sprite, color}"});
                continue;
            }
            // Both fields start as null values and stay so when the key is absent, which lets a
            // material give only a sprite or only a colour.
            platform::pack::MaterialRecord m{n, Value(), Value()};
            for (const auto& [k, v] : d.entries()) {
                if (k == "sprite") {
                    if (!v.IsString() || !spriteNames.count(v.AsString()))
                        report_.errors.push_back(
                            {v.pos, "unknown sprite \"" + (v.IsString() ? v.AsString() : std::string("?")) + "\""});
                    m.sprite = v;
                } else if (k == "color") {
                    // Parsed only to test it. The header keeps the value as it was written, not
                    // the parsed colour.
                    platform::Color c;
                    if (!platform::ParseColor(v, c))
                        report_.errors.push_back({v.pos, "expected a colour (\"#RRGGBB\" or [r, g, b, a])"});
                    m.color = v;
                } else {
                    report_.errors.push_back(
                        {v.pos, "unknown key \"" + k + "\" in a material (expected sprite, color)"});
                }
            }
            h.materials.push_back(std::move(m));
        }
        // Clips and controllers: checked one by one so each error is reported.
        std::map<std::string, platform::AnimationClip> parsed;
        // Clips must come before controllers: the parsed results are kept so that the controllers
        // below can look up the clips they name.
        for (const auto& [n, d] : clips_) {
            try {
                parsed.emplace(n, platform::ClipFromValue(n, d));
                h.clips.Set(n, d);
            } catch (const platform::BindError& e) {
                report_.errors.push_back({e.pos, std::string("clip \"") + n + "\": " + e.what()});
                // An empty stand-in keeps the clip's name known, so what uses
                // it does not repeat the cause as errors of its own.
                Value standIn = Value::Map();
                standIn.Set("length", Value::Float(1));
                parsed.emplace(n, platform::ClipFromValue(n, standIn));
                h.clips.Set(n, standIn);
            }
        }
        for (const auto& [n, d] : controllers_) {
            try {
                // Looks a clip up by name and answers with null if none is defined. The pointer
                // goes into parsed, which is not changed again during this loop.
                platform::ControllerFromValue(n, d, [&](const std::string& cn) -> const platform::AnimationClip* {
                    auto it = parsed.find(cn);
                    if (it != parsed.end()) return &it->second;
                    return nullptr;
                });
                h.controllers.Set(n, d);
            } catch (const platform::BindError& e) {
                report_.errors.push_back({e.pos, std::string("controller \"") + n + "\": " + e.what()});
            }
        }
        for (const auto& a : audio_) {
            platform::pack::AudioRecord r{
                a.name, a.length, a.loop, fs::path(a.path).extension() == ".ogg" ? "ogg" : "wav", {}};
            // The pair is an offset and a length in the pack's blob string, filled in by
            // WritePack.
            if (auto it = audioBlobs_.find(a.name); it != audioBlobs_.end())
                r.data = {it->second.first, it->second.second};
            h.audio.push_back(std::move(r));
        }
        for (const auto& [n, p] : opt_.fonts) {
            platform::pack::NamedBlob r{n, {}};
            if (auto it = fontBlobs_.find(n); it != fontBlobs_.end()) r.data = {it->second.first, it->second.second};
            h.fonts.push_back(std::move(r));
        }
        // Templates: encoded separately so the game decodes each on first use.
        if (templateBlobs_.empty()) {
            // Done on the first run only, as the second finds the string filled. Encodings are
            // laid end to end: with 100 and 40 bytes the ranges are {0, 100} and {100, 40}.
            // WritePack starts its blobs with this same string, so the ranges stay true in the
            // finished pack.
            for (const auto& [n, t] : templates_) {
                std::string enc;
                t.Encode(enc);
                templateOffsets_[n] = {templateBlobs_.size(), enc.size()};
                templateBlobs_ += enc;
            }
        }
        for (const auto& [n, t] : templates_)
            h.templates.push_back({n, {templateOffsets_[n].first, templateOffsets_[n].second}});
        for (const auto& [n, s] : scenes_) h.scenes.Set(n, s);
        // Kept for WritePack, which needs the header as a struct, while the returned value is what
        // CheckContent loads.
        header_ = h;
        return platform::pack::WriteHeader(h);
    }

    // Loads the header as content and builds each scene and template in a world of its own, so
    // that objects of one cannot hide or cause errors in another. If the header itself does not
    // load there is nothing to build from, and that one error is all that is added.
    void CheckContent(const Value& header, const std::string& blobs) {
        std::unique_ptr<platform::Content> content;
        try {
            content = platform::Content::FromValue(header, blobs);
        } catch (const std::exception& e) {
            report_.errors.push_back({FilePos(opt_.assetsDir), e.what()});
            return;
        }
        for (const auto& [n, s] : scenes_) {
            platform::World w;
            content->Attach(w);
            // Pointers into the scene's stored list, not copies. They hold because scenes_ is not
            // changed while the checks run.
            std::vector<const Value*> descs;
            for (const Value& o : s.Find("objects")->items()) descs.push_back(&o);
            platform::BuildOptions bo;
            bo.errors = &report_.errors;
            // Two marks are needed. From this one it is seen whether building or CheckBuilt found
            // anything, which decides if the game's checks run; from the later one, before, only
            // CheckBuilt's errors are given the scene's position.
            const size_t built = report_.errors.size();
            auto roots = platform::BuildObjects(w, *content, descs, nullptr, bo);
            size_t before = report_.errors.size();
            platform::CheckBuilt(roots, report_.errors);
            PlaceUnpositioned(before, s.Find("objects")->pos);
            // The game's own checks look at a whole scene; on a half-built
            // one they only repeat the cause, unpositioned.
            if (report_.errors.size() == built)
                platform::RunContentChecks(*content, w, "scene", n, roots, s.Find("objects")->pos, report_.errors);
        }
        for (const auto& [n, t] : templates_) {
            platform::World w;
            content->Attach(w);
            // Same steps as for a scene, but with a single root object and the options asset and
            // isTemplate set.
            platform::BuildOptions bo;
            bo.errors = &report_.errors;
            bo.asset = true;
            bo.isTemplate = true;
            const size_t built = report_.errors.size();
            auto roots = platform::BuildObjects(w, *content, {t.Find("root")}, nullptr, bo);
            size_t before = report_.errors.size();
            platform::CheckBuilt(roots, report_.errors);
            PlaceUnpositioned(before, t.Find("root")->pos);
            if (report_.errors.size() == built)
                platform::RunContentChecks(*content, w, "template", n, roots, t.Find("root")->pos, report_.errors);
        }
    }

    // Problems found on built objects carry no source position of their own:
    // point at the scene or template they were found in.
    void PlaceUnpositioned(size_t from, const SourcePos& where) {
        // A null file pointer marks an error without a position. Entries before from, and those
        // that already name a file, are left alone.
        for (size_t i = from; i < report_.errors.size(); ++i)
            if (!report_.errors[i].pos.file) report_.errors[i].pos = where;
    }

    // The strings a description holds, wherever they sit.
    static void Strings(const Value& v, std::vector<std::string>& out) {
        // Gathers values at any depth but not map keys, and does not judge what a string means;
        // callers look each one up and ignore those that name nothing.
        if (v.IsString())
            out.push_back(v.AsString());
        else if (v.IsList())
            for (const Value& i : v.items()) Strings(i, out);
        else if (v.IsMap())
            for (const auto& [k, i] : v.entries()) Strings(i, out);
    }

    // The sprites a scene or template draws: every sprite or material it
    // names, through the controllers, clips and (inside a template) other
    // templates it names. Content names its art only in descriptions, so
    // this finds it all.
    std::set<std::string> SpritesUsedBy(const Value& desc, bool inTemplate) const {
        // Works through a list of names still to follow. A name is looked up in all the maps, not
        // just the first that has it, as a sprite and a clip may share one.
        std::set<std::string> used, seen;
        std::vector<std::string> todo;
        Strings(desc, todo);
        std::set<std::string> spriteNames;
        for (const auto& sp : sprites_) spriteNames.insert(sp.name);
        while (!todo.empty()) {
            std::string n = std::move(todo.back());
            todo.pop_back();
            // Lets each name through once. Without it, two templates that name each other would
            // keep the loop going for ever.
            if (!seen.insert(n).second) continue;
            if (spriteNames.count(n)) used.insert(n);
            if (auto m = materials_.find(n); m != materials_.end()) Strings(m->second, todo);
            if (auto c = controllers_.find(n); c != controllers_.end()) Strings(c->second, todo);
            if (auto c = clips_.find(n); c != clips_.end()) Strings(c->second, todo);
            // A scene does not follow template names. Otherwise a scene that lists the level
            // templates would count as drawing all their art, and that art would end up on the
            // shared pages.
            if (auto t = templates_.find(n); inTemplate && t != templates_.end()) Strings(t->second, todo);
        }
        return used;
    }

    // Each sprite's page group: the one template that alone draws it, or
    // shared (the scene draws it, several templates do, or none names it and
    // code might).
    std::map<std::string, std::string> SpriteGroups() const {
        // Maps a sprite to those that draw it, with the empty string standing for any scene.
        std::map<std::string, std::set<std::string>> owners;
        for (const auto& [n, s] : scenes_)
            for (const std::string& sp : SpritesUsedBy(s, false)) owners[sp].insert("");
        for (const auto& [n, t] : templates_)
            for (const std::string& sp : SpritesUsedBy(t, true)) owners[sp].insert(n);
        std::map<std::string, std::string> groups;
        for (const auto& sp : sprites_) {
            auto it = owners.find(sp.name);
            // Exactly one owner, and not a scene. Drawn by template A alone the sprite goes to
            // group A; by A and B, or by A and a scene, there are two owners and it is shared; by
            // scenes alone the one owner is the empty string, so it is shared too.
            bool one = it != owners.end() && it->second.size() == 1 && !it->second.begin()->empty();
            groups[sp.name] = one ? *it->second.begin() : platform::pack::kSharedGroup;
        }
        return groups;
    }

    // ---- the scale each sprite is shown at ------------------------------------------

    // The names a description holds, expanded through materials, controllers
    // and clips, each noted with `k` (the largest k it is met with wins).
    void NoteUses(const Value& v, float k, std::map<std::string, float>& out) const {
        // Names are recorded whether or not they mean anything; ArtZoom later picks out the
        // sprites and ClosestZoom the clips. The map is added to, not replaced, so calls for
        // several objects build on each other.
        std::vector<std::string> names;
        Strings(v, names);
        while (!names.empty()) {
            std::string n = std::move(names.back());
            names.pop_back();
            auto [it, fresh] = out.emplace(n, k);
            if (!fresh) {
                // A name is followed again only when k is larger than before: first met at 1 and
                // then at 3, it becomes 3 and its materials and clips are raised as well, while a
                // later 2 changes nothing. Equal values stop here too, which ends loops between
                // definitions.
                if (it->second >= k) continue;
                it->second = k;
            }
            if (auto m = materials_.find(n); m != materials_.end()) Strings(m->second, names);
            if (auto c = controllers_.find(n); c != controllers_.end()) Strings(c->second, names);
            if (auto c = clips_.find(n); c != clips_.end()) Strings(c->second, names);
        }
    }

    // Size alone matters, so a mirrored object counts by its absolute scale, and of two axes the
    // larger is taken: -1.5 gives 1.5 and [-2, 0.5] gives 2. A missing scale, or one of another
    // form, counts as 1.
    static float ScaleOf(const Value& obj) {
        const Value* s = obj.IsMap() ? obj.Find("scale") : nullptr;
        if (!s) return 1;
        if (s->IsNumber()) return std::fabs(static_cast<float>(s->AsFloat()));
        if (s->IsList() && s->size() == 2 && s->items()[0].IsNumber() && s->items()[1].IsNumber())
            return std::max(std::fabs(static_cast<float>(s->items()[0].AsFloat())),
                            std::fabs(static_cast<float>(s->items()[1].AsFloat())));
        return 1;
    }

    // Every object's art at the camera's zoom times the scale the object is
    // drawn at, inherited from its parents. A canvas is not seen through the camera.
    void WalkObject(const Value& obj, float inherited, float zoom, std::map<std::string, float>& out) const {
        if (!obj.IsMap()) return;
        // Scales multiply down the tree: a child at 1.5 under a parent at 2 is drawn at 3, and
        // with a zoom of 2 its art is noted at 6. Zoom is kept apart from scale so that a canvas
        // can drop the one and keep the other.
        const float scale = inherited * ScaleOf(obj);
        const Value* comps = obj.Find("components");
        if (comps && comps->IsList())
            for (const Value& c : comps->items()) {
                const Value* cls = c.IsMap() ? c.Find("class") : nullptr;
                // Changes this call's own copy, which is also handed to the children: the whole
                // subtree under a canvas loses the zoom, its siblings do not. The loop ends before
                // NoteUses, so the place of Canvas in the list does not matter.
                if (cls && cls->IsString() && cls->AsString() == "Canvas") zoom = 1;
            }
        if (comps) NoteUses(*comps, scale * zoom, out);
        if (const Value* ch = obj.Find("children"); ch && ch->IsList())
            for (const Value& c : ch->items()) WalkObject(c, scale, zoom, out);
    }

    // How far a template's closest camera zooms in: the smallest camera size
    // it sets or animates, against the full view's.
    float ClosestZoom(const Value& tpl) const {
        // Only the names are of interest here, so k is a plain 1. They include clips reached
        // through controllers, whose tracks can move the camera.
        std::map<std::string, float> names;
        NoteUses(tpl, 1, names);
        // Starts at the size of a default camera, so a template that only zooms out, or has no
        // camera, gives 1.
        float smallest = platform::Camera().size;
        // A std::function because the lambda calls itself. It searches the entire description, so
        // the camera may sit at any depth.
        std::function<void(const Value&)> cameras = [&](const Value& v) {
            if (v.IsMap()) {
                const Value* cls = v.Find("class");
                if (cls && cls->IsString() && cls->AsString() == "Camera")
                    if (const Value* sz = v.Find("size"); sz && sz->IsNumber())
                        smallest = std::min(smallest, static_cast<float>(sz->AsFloat()));
                for (const auto& [k, i] : v.entries()) cameras(i);
            } else if (v.IsList()) {
                for (const Value& i : v.items()) cameras(i);
            }
        };
        cameras(tpl);
        for (const auto& [n, k] : names) {
            auto c = clips_.find(n);
            const Value* tracks = c != clips_.end() && c->second.IsMap() ? c->second.Find("tracks") : nullptr;
            if (!tracks || !tracks->IsList()) continue;
            for (const Value& t : tracks->items()) {
                const Value* prop = t.IsMap() ? t.Find("prop") : nullptr;
                const Value* keys = t.IsMap() ? t.Find("keys") : nullptr;
                if (!prop || !prop->IsString() || prop->AsString() != "Camera.size" || !keys || !keys->IsList())
                    continue;
                // A key is read as a list with the value in second place; keys of another form are
                // passed over.
                for (const Value& key : keys->items())
                    if (key.IsList() && key.size() >= 2 && key.items()[1].IsNumber())
                        smallest = std::min(smallest, static_cast<float>(key.items()[1].AsFloat()));
            }
        }
        // Half the default size shows things twice as large, so the art needs twice the scale. The
        // test also keeps a size of zero out of the division.
        return smallest > 1 ? platform::Camera().size / smallest : 1;
    }

    // Each sprite's raster scale over the art scale: the largest it is shown
    // at, never below 1 and at most kMaxArtZoom.
    std::map<std::string, float> ArtZoom() const {
        // One map for all scenes and templates: a sprite used in several places keeps the largest
        // scale found. Scenes are walked at zoom 1, templates at that of their own closest camera.
        std::map<std::string, float> shown;
        for (const auto& [n, sc] : scenes_)
            if (const Value* objs = sc.Find("objects"); objs && objs->IsList())
                for (const Value& o : objs->items()) WalkObject(o, 1, 1, shown);
        for (const auto& [n, t] : templates_)
            if (const Value* root = t.Find("root")) WalkObject(*root, 1, ClosestZoom(*root), shown);
        std::map<std::string, float> zoom;
        for (const auto& sp : sprites_) {
            auto it = shown.find(sp.name);
            // A sprite shown at 0.5 is still drawn at 1, one shown at 6 is held to 4, and one that
            // nothing names gets 1. The result has an entry for each sprite, which the at() in
            // WritePack counts on.
            float k = it == shown.end() ? 1 : std::clamp(it->second, 1.f, kMaxArtZoom);
            zoom[sp.name] = std::round(k * 100) / 100;  // the same pixels on every machine
        }
        return zoom;
    }
    // Pixel count grows with the square of the scale, so at 4 a sprite already takes 16 times the
    // pixels it has at 1.
    static constexpr float kMaxArtZoom = 4;

    // Shared art stays for the whole game on few, large pages; a level's
    // pages are smaller, so what a level holds is close to what it draws.
    static constexpr int kSharedPageMax = 2048;
    static constexpr int kLevelPageMax = 1024;

    // Runs only on content that passed the checks. Art, audio and fonts are added to the blob
    // string after the templates, each noting its offset as it goes; the header is made once all
    // offsets are known. A failure is reported and ends the work before the old pack is touched.
    void WritePack() {
        // Art: rasterise in parallel, pack deterministically.
        std::vector<bake::RasterImage> images(sprites_.size());
        // Art a camera zooms into, or drawn enlarged, is rasterised at the scale it is shown.
        const std::map<std::string, float> zoom = ArtZoom();
        // The counter hands each index to one thread, which writes only images[i], so the images
        // need no lock; the shared error list does. Results land in sprite order whichever thread
        // finishes first.
        std::atomic<size_t> next{0};
        std::mutex errMu;
        auto work = [&] {
            for (size_t i = next++; i < sprites_.size(); i = next++) {
                try {
                    images[i] = bake::RasterizeSvg(sprites_[i].path, opt_.artScale * zoom.at(sprites_[i].name));
                } catch (const std::exception& e) {
                    std::lock_guard<std::mutex> l(errMu);
                    report_.errors.push_back({FilePos(sprites_[i].shown), e.what()});
                }
            }
        };
        // Between one and eight threads. hardware_concurrency may answer 0 when it does not know,
        // and then one thread does the work.
        unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
        std::vector<std::thread> threads;
        for (unsigned i = 0; i < n; ++i) threads.emplace_back(work);
        for (auto& t : threads) t.join();
        // Checked after the join, when no thread can still add errors; a failed sprite would leave
        // an empty image to pack.
        if (!report_.ok()) return;
        std::string blobs = templateBlobs_;
        pages_.clear();
        // Each group's art on pages of its own, so a level's pages come and go with the level.
        const std::map<std::string, std::string> groups = SpriteGroups();
        std::map<std::string, std::vector<bake::RasterImage>> byGroup;
        for (size_t i = 0; i < images.size(); ++i) byGroup[groups.at(sprites_[i].name)].push_back(std::move(images[i]));
        // Shared pages come first, then the templates by name in the map's order, so page numbers
        // are the same on each run.
        std::vector<std::string> order = {platform::pack::kSharedGroup};
        for (const auto& [g, imgs] : byGroup)
            if (g != platform::pack::kSharedGroup) order.push_back(g);
        for (const std::string& g : order) {
            auto it = byGroup.find(g);
            // With no shared sprites at all, the shared group is in the order but not in byGroup.
            if (it == byGroup.end()) continue;
            const int firstPage = static_cast<int>(pages_.size());
            const bool shared = g == platform::pack::kSharedGroup;
            bake::Atlas atlas =
                shared ? bake::PackAtlas(std::move(it->second), kSharedPageMax)
                       : bake::PackAtlas(std::move(it->second), kLevelPageMax, 2, bake::PageShape::FewestPixels);
            for (auto r : atlas.rects) {
                // The packer numbers pages from 0 within each group. If the shared group took
                // pages 0 and 1, the next group starts at 2 and its page 0 becomes 2. Pages are
                // appended below in the same order, which keeps the numbers true.
                r.page += firstPage;
                atlasRects_[r.name] = r;
            }
            for (const auto& png : atlas.pagesPng) {
                platform::pack::PageRecord p;
                // Page size from the PNG header (big-endian width/height at 16..23).
                if (png.size() >= 24) {
                    p.w = (png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19];
                    p.h = (png[20] << 24) | (png[21] << 16) | (png[22] << 8) | png[23];
                }
                p.group = g;
                // The offset has to be taken before the append, while the string's size is still
                // where this page will start.
                p.png = {blobs.size(), png.size()};
                blobs.append(reinterpret_cast<const char*>(png.data()), png.size());
                pages_.push_back(std::move(p));
            }
        }
        for (const auto& a : audio_) {
            try {
                std::string data = ReadFile(a.path);
                // Offset first, then the append, as for the pages; MakeHeader finds the pair by
                // the clip's name.
                audioBlobs_[a.name] = {blobs.size(), data.size()};
                blobs += data;
            } catch (const std::exception& e) {
                report_.errors.push_back({FilePos(a.path), e.what()});
            }
        }
        for (const auto& [name, path] : opt_.fonts) {
            try {
                std::string data = ReadFile(path);
                fontBlobs_[name] = {blobs.size(), data.size()};
                blobs += data;
            } catch (const std::exception& e) {
                report_.errors.push_back({FilePos(path), e.what()});
            }
        }
        // Catches audio and font files that could not be read. All of them are tried first, so one
        // run names them all.
        if (!report_.ok()) return;
        // Called for what it stores in header_; the returned value is not needed. Without this
        // second run the header would still lack pages, rectangles and the audio and font ranges.
        MakeHeader();
        std::string out = platform::pack::WritePack(header_, blobs);
        fs::create_directories(fs::path(opt_.outPack).parent_path());
        // The pack is written under a temporary name and renamed, so a bake stopped midway leaves
        // the earlier pack in place. The block below closes the file before it is moved.
        std::string tmp = opt_.outPack + ".tmp";
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f.write(out.data(), static_cast<std::streamsize>(out.size()));
            if (!f) {
                report_.errors.push_back({FilePos(tmp), "cannot write the pack"});
                return;
            }
        }
        fs::rename(tmp, opt_.outPack);
        report_.summary += "; pack " + opt_.outPack + " (" + std::to_string(out.size() / 1024) + " KiB, " +
                           std::to_string(pages_.size()) + " texture page(s))";
    }

    // A reference, so the options must outlive the Baker. RunBake's temporary meets this, as the
    // caller's options last for the whole call.
    const BakeOptions& opt_;
    BakeReport report_;
    std::vector<std::string> yamlFiles_;
    std::vector<SpriteSource> sprites_;
    std::vector<AudioSource> audio_;
    std::map<std::string, Value> scenes_, templates_, clips_, controllers_, materials_;
    // The encoded templates end to end, filled once by the first MakeHeader. It must remain the
    // start of the pack's blobs, since templateOffsets_ counts from there.
    std::string templateBlobs_;
    // Offset and length by name. All three count from the start of the same blob string, not from
    // a section of their own.
    std::map<std::string, std::pair<size_t, size_t>> templateOffsets_, audioBlobs_, fontBlobs_;
    // Page numbers in here are those of the whole pack, already shifted past the groups before.
    std::map<std::string, bake::AtlasRect> atlasRects_;
    std::vector<platform::pack::PageRecord> pages_;
    platform::pack::Header header_;
};

}  // namespace

// Makes a new Baker for each call, so nothing carries over from one bake to the next.
BakeReport RunBake(const BakeOptions& options) { return Baker(options).Run(); }

}  // namespace bake
