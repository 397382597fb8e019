/*
 * Turns a Header and a blob area into the bytes of a pack, and those bytes back into records.
 * Writing goes through WriteHeader into WritePack, which frames the encoded map and appends the
 * checksum. Reading runs the other way: ReadPack checks the frame and decodes the map, ReadHeader
 * turns the map into records, and Slice finds the bytes that a record's range names.
 * PackView::blobs and the result of Slice own nothing, so the buffer given to ReadPack must
 * outlive them.
 */
#include "platform/content/PackFormat.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

namespace platform {

// Unkeyed hash, returned as raw bytes rather than hex. The bytes may include zeros, so the string
// is built with an explicit size. libsodium accepts output sizes from 16 to 64 bytes, which bounds
// kPackChecksumSize.
std::string PackChecksum(std::string_view body) {
    unsigned char out[kPackChecksumSize];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(body.data()), body.size(), nullptr, 0);
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

namespace pack {
namespace {

// Eight characters with no terminating zero, so this is compared and copied by size, not as a C
// string.
constexpr char kMagic[8] = {'P', 'R', 'E', 'D', 'P', 'A', 'C', 'K'};

// Reading: every key a record needs, with what it must be.
class Reader {
public:
    // Keeps a reference to `m` and the `what` pointer, so a Reader must not outlive the value it
    // reads.
    Reader(const Value& m, const char* what) : m_(m), what_(what) {
        if (!m.IsMap()) throw std::runtime_error(std::string("pack ") + what + " entry is not a map");
    }
    const Value& Need(const char* key) const {
        const Value* v = m_.Find(key);
        if (!v) throw std::runtime_error(std::string("pack ") + what_ + " entry lacks \"" + key + "\"");
        return *v;
    }
    std::string Str(const char* key) const {
        const Value& v = Need(key);
        if (!v.IsString()) Wrong(key, "a text");
        return v.AsString();
    }
    double Num(const char* key) const {
        const Value& v = Need(key);
        if (!v.IsNumber()) Wrong(key, "a number");
        return v.AsFloat();
    }
    int Int(const char* key) const { return static_cast<int>(Num(key)); }
    bool Bool(const char* key) const {
        const Value& v = Need(key);
        if (v.kind() != Value::Kind::Bool) Wrong(key, "true or false");
        return v.AsBool();
    }
    // A missing key reads as null, which suits writers that leave a null field out.
    Value Optional(const char* key) const {
        const Value* v = m_.Find(key);
        return v ? *v : Value();
    }
    // Insists on non-negative Int values, because the cast to uint64_t would turn -1 into a huge
    // offset. A fault in either key is reported under "off". Whether the range lies inside the
    // blob area is left to Slice.
    Blob Bytes() const {
        const Value& off = Need("off");
        const Value& len = Need("len");
        if (off.kind() != Value::Kind::Int || len.kind() != Value::Kind::Int || off.AsInt() < 0 || len.AsInt() < 0)
            Wrong("off", "a byte range");
        return {static_cast<uint64_t>(off.AsInt()), static_cast<uint64_t>(len.AsInt())};
    }

private:
    [[noreturn]] void Wrong(const char* key, const char* expected) const {
        throw std::runtime_error(std::string("pack ") + what_ + " entry's \"" + key + "\" is not " + expected);
    }
    const Value& m_;
    const char* what_;
};

void SetBytes(Value& m, const Blob& b) {
    m.Set("off", Value::Int(static_cast<int64_t>(b.off)));
    m.Set("len", Value::Int(static_cast<int64_t>(b.len)));
}

// Keeps the order of `records`, so a record's position in its list is the same after reading.
template <class T, class Fn>
Value ListOf(const std::vector<T>& records, Fn write) {
    Value l = Value::List();
    for (const T& r : records) l.items().push_back(write(r));
    return l;
}

template <class Fn>
void EachOf(const Value& h, const char* section, Fn read) {
    const Value* l = h.Find(section);
    // An absent section counts as empty; a section of the wrong kind is an error.
    if (!l) return;
    if (!l->IsList()) throw std::runtime_error(std::string("pack section \"") + section + "\" is not a list");
    for (const Value& v : l->items()) read(v);
}

// Copies the section, since a const header must stay intact.
Value MapSection(const Value& h, const char* section) {
    const Value* m = h.Find(section);
    if (!m) return Value::Map();
    if (!m->IsMap()) throw std::runtime_error(std::string("pack section \"") + section + "\" is not a map");
    return *m;
}

Value MapSection(Value& h, const char* section) {
    Value* m = h.Find(section);
    if (!m) return Value::Map();
    if (!m->IsMap()) throw std::runtime_error(std::string("pack section \"") + section + "\" is not a map");
    // Leaves the section in `h` moved from, so it can be taken just once.
    return std::move(*m);
}

// ---- the records, writer beside reader --------------------------------------------

Value Write(const SpriteRecord& s) {
    Value e = Value::Map();
    e.Set("name", Value::Str(s.name));
    e.Set("page", Value::Int(s.page));
    e.Set("x", Value::Int(s.x));
    e.Set("y", Value::Int(s.y));
    e.Set("w", Value::Int(s.w));
    e.Set("h", Value::Int(s.h));
    e.Set("uw", Value::Float(s.unitsW));
    e.Set("uh", Value::Float(s.unitsH));
    e.Set("px", Value::Float(s.pivotX));
    e.Set("py", Value::Float(s.pivotY));
    return e;
}
// The braced list fills SpriteRecord by position, so its order must match the member order in the
// struct. Swapping two ints there, say x and y, would still compile but mix up the values.
SpriteRecord ReadSprite(const Value& v) {
    Reader r(v, "sprite");
    return {r.Str("name"), r.Int("page"), r.Int("x"),  r.Int("y"),  r.Int("w"),
            r.Int("h"),    r.Num("uw"),   r.Num("uh"), r.Num("px"), r.Num("py")};
}

Value Write(const PageRecord& p) {
    Value e = Value::Map();
    e.Set("w", Value::Int(p.w));
    e.Set("h", Value::Int(p.h));
    SetBytes(e, p.png);
    e.Set("group", Value::Str(p.group));
    return e;
}
PageRecord ReadPage(const Value& v) {
    Reader r(v, "texture page");
    PageRecord p;
    p.w = r.Int("w");
    p.h = r.Int("h");
    p.png = r.Bytes();
    // Packs from before art was grouped keep every page for the whole game.
    Value g = r.Optional("group");
    // Otherwise `group` keeps its default, kSharedGroup.
    if (g.IsString() && !g.AsString().empty()) p.group = g.AsString();
    return p;
}

Value Write(const MaterialRecord& m) {
    Value e = Value::Map();
    e.Set("name", Value::Str(m.name));
    // Null fields are left out and come back as null through Reader::Optional.
    if (!m.sprite.IsNull()) e.Set("sprite", m.sprite);
    if (!m.color.IsNull()) e.Set("color", m.color);
    return e;
}
MaterialRecord ReadMaterial(const Value& v) {
    Reader r(v, "material");
    return {r.Str("name"), r.Optional("sprite"), r.Optional("color")};
}

Value Write(const AudioRecord& a) {
    Value e = Value::Map();
    e.Set("name", Value::Str(a.name));
    e.Set("length", Value::Float(a.length));
    e.Set("loop", Value::Bool(a.loop));
    e.Set("format", Value::Str(a.format));
    SetBytes(e, a.data);
    return e;
}
AudioRecord ReadAudio(const Value& v) {
    Reader r(v, "audio");
    return {r.Str("name"), r.Num("length"), r.Bool("loop"), r.Str("format"), r.Bytes()};
}

Value Write(const NamedBlob& b) {
    Value e = Value::Map();
    e.Set("name", Value::Str(b.name));
    SetBytes(e, b.data);
    return e;
}
// `what` only names the kind of entry in error messages; fonts and templates share this layout.
NamedBlob ReadNamedBlob(const Value& v, const char* what) {
    Reader r(v, what);
    return {r.Str("name"), r.Bytes()};
}

}  // namespace

Value WriteHeader(const Header& h) {
    Value v = Value::Map();
    // The version also goes into the pack's lead. ReadPack tests that one, before the header is
    // decoded.
    v.Set("format", Value::Int(h.format));
    v.Set("signature", Value::Str(h.signature));
    v.Set("sprites", ListOf(h.sprites, [](const SpriteRecord& r) { return Write(r); }));
    v.Set("pages", ListOf(h.pages, [](const PageRecord& r) { return Write(r); }));
    v.Set("materials", ListOf(h.materials, [](const MaterialRecord& r) { return Write(r); }));
    v.Set("clips", h.clips);
    v.Set("controllers", h.controllers);
    v.Set("audio", ListOf(h.audio, [](const AudioRecord& r) { return Write(r); }));
    v.Set("fonts", ListOf(h.fonts, [](const NamedBlob& r) { return Write(r); }));
    v.Set("templates", ListOf(h.templates, [](const NamedBlob& r) { return Write(r); }));
    v.Set("scenes", h.scenes);
    return v;
}

namespace {

// V is Value or const Value. That decides which MapSection overload runs, and so whether the large
// sections are moved or copied out.
template <class V>
Header Read(V& v) {
    if (!v.IsMap()) throw std::runtime_error("pack header is not a map");
    Header h;
    // Unlike the sections, a missing or mistyped format or signature is no error: the Header
    // default stays.
    if (const Value* f = v.Find("format"); f && f->IsNumber()) h.format = static_cast<int>(f->AsInt());
    if (const Value* s = v.Find("signature"); s && s->IsString()) h.signature = s->AsString();
    EachOf(v, "sprites", [&](const Value& e) { h.sprites.push_back(ReadSprite(e)); });
    EachOf(v, "pages", [&](const Value& e) { h.pages.push_back(ReadPage(e)); });
    EachOf(v, "materials", [&](const Value& e) { h.materials.push_back(ReadMaterial(e)); });
    h.clips = MapSection(v, "clips");
    h.controllers = MapSection(v, "controllers");
    EachOf(v, "audio", [&](const Value& e) { h.audio.push_back(ReadAudio(e)); });
    EachOf(v, "fonts", [&](const Value& e) { h.fonts.push_back(ReadNamedBlob(e, "font")); });
    EachOf(v, "templates", [&](const Value& e) { h.templates.push_back(ReadNamedBlob(e, "template")); });
    h.scenes = MapSection(v, "scenes");
    return h;
}

}  // namespace

Header ReadHeader(const Value& v) { return Read(v); }
// `v` has a name here and so is an lvalue: Read deduces a non-const Value and moves the sections
// out.
Header ReadHeader(Value&& v) { return Read(v); }

// Bytes 0-7 are the magic, 8-11 the format, 12-15 the header length. A 100-byte header with 1000
// bytes of blobs gives 16 + 100 + 1000 + 32 = 1148 bytes. Record offsets count from the start of
// the blobs, not of the file.
std::string WritePack(const Header& h, std::string_view blobs) {
    std::string enc;
    WriteHeader(h).Encode(enc);
    std::string out(kMagic, sizeof kMagic);
    const uint32_t fmt = static_cast<uint32_t>(h.format), len = static_cast<uint32_t>(enc.size());
    out.append(reinterpret_cast<const char*>(&fmt), 4);
    out.append(reinterpret_cast<const char*>(&len), 4);
    out += enc;
    out += blobs;
    // The hash is finished before += grows `out`, which may move the bytes that the view points
    // at.
    out += PackChecksum(std::string_view(out).substr(16));
    return out;
}

PackView ReadPack(std::string_view all, const std::string& where) {
    if (all.size() < 16) throw std::runtime_error(where + " is not a game pack (too short)");
    if (std::memcmp(all.data(), kMagic, 8) != 0) throw std::runtime_error(where + " is not a game pack");
    uint32_t format = 0, headerLen = 0;
    // Copied out because the view's data need not be aligned for a uint32_t.
    std::memcpy(&format, all.data() + 8, 4);
    std::memcpy(&headerLen, all.data() + 12, 4);
    // Tested before the checksum, so a pack of another format is told apart from a damaged one.
    if (format != static_cast<uint32_t>(kPackFormatVersion))
        throw std::runtime_error(where + " has pack format " + std::to_string(format) + ", this build reads format " +
                                 std::to_string(kPackFormatVersion) + ": rebuild the pack");
    const size_t size = all.size();
    // The first test keeps the unsigned subtraction in the second from wrapping. In a file of 1148
    // bytes the header may take at most 1148 - 16 - 32 = 1100.
    if (size < 16 + kPackChecksumSize || headerLen > size - 16 - kPackChecksumSize)
        throw std::runtime_error(where + " is truncated");
    if (PackChecksum(all.substr(16, size - 16 - kPackChecksumSize)) != all.substr(size - kPackChecksumSize))
        throw std::runtime_error(where + " is damaged (its checksum does not match its contents): rebuild the pack");
    PackView view;
    // Decoding errors are rethrown so that the message still begins with `where`.
    try {
        view.header = Value::Decode(all.substr(16, headerLen));
    } catch (const std::exception& e) {
        throw std::runtime_error(where + " is damaged: " + e.what());
    }
    view.blobs = all.substr(16 + headerLen, size - 16 - headerLen - kPackChecksumSize);
    return view;
}

std::string_view Slice(std::string_view blobs, const Blob& b) {
    // Compares by subtraction because off + len could overflow. With 100 bytes of blobs, off 90
    // and len 20 fail, as 20 > 10; off 100 with len 0 gives an empty view.
    if (b.off > blobs.size() || b.len > blobs.size() - b.off)
        throw std::runtime_error("pack entry points outside the pack");
    return blobs.substr(b.off, b.len);
}

}  // namespace pack
}  // namespace platform
