#pragma once
// The baked pack's layout, written by the bake and read by the game from this
// one place: each record's writer and reader sit side by side, so a key can
// never be written under one name and read under another.
//
// A pack is "PREDPACK", the format version and the header's length (both
// 32-bit, little-endian), the header (an encoded Value map of the records
// below), the blob area the records point into, and a checksum.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/Value.h"

namespace platform {

// Pack format version: bump when the layout of the pack changes.
constexpr int kPackFormatVersion = 4;
// A pack ends with a BLAKE2b checksum of everything between its 16-byte
// lead (magic, format, header length) and the checksum itself: one changed
// byte anywhere is refused at load, naming the pack.
constexpr size_t kPackChecksumSize = 32;
std::string PackChecksum(std::string_view body);

namespace pack {

// Bytes in the blob area.
struct Blob {
    uint64_t off = 0, len = 0;
};

struct SpriteRecord {
    std::string name;
    int page = -1;  // -1: no pixels (content baked for checking only)
    int x = 0, y = 0, w = 0, h = 0;
    double unitsW = 0, unitsH = 0, pivotX = 0.5, pivotY = 0.5;
};

// Texture pages are grouped by what needs them: kSharedGroup (the home room,
// the interface, art several levels use) or the name of the one template
// (a level) that alone uses the page's art.
inline constexpr const char* kSharedGroup = "shared";

struct PageRecord {
    int w = 0, h = 0;
    std::string group = kSharedGroup;
    Blob png;
};

struct MaterialRecord {
    std::string name;
    Value sprite;  // a sprite's name, or null
    Value color;   // as authored ("#RRGGBB" or [r, g, b, a]), or null
};

struct AudioRecord {
    std::string name;
    double length = 0;
    bool loop = false;
    std::string format;  // "wav" or "ogg"
    Blob data;
};

// A font's TrueType bytes, or a template's encoded description.
struct NamedBlob {
    std::string name;
    Blob data;
};

struct Header {
    int format = kPackFormatVersion;
    std::string signature;
    std::vector<SpriteRecord> sprites;
    std::vector<PageRecord> pages;
    std::vector<MaterialRecord> materials;
    Value clips = Value::Map();        // name: clip description
    Value controllers = Value::Map();  // name: controller description
    std::vector<AudioRecord> audio;
    std::vector<NamedBlob> fonts;
    std::vector<NamedBlob> templates;
    Value scenes = Value::Map();  // name: {objects: [...]}
};

Value WriteHeader(const Header& h);
// Throws std::runtime_error naming the entry and key that is missing or of the wrong kind.
Header ReadHeader(const Value& v);
// The same, moving the large sections (clips, controllers, scenes) out of `v`.
Header ReadHeader(Value&& v);

// The whole pack file's bytes.
std::string WritePack(const Header& h, std::string_view blobs);

struct PackView {
    Value header;
    std::string_view blobs;
};
// Checks the frame and the checksum and decodes the header. Throws
// std::runtime_error beginning with `where` for a file that is not a pack, of
// another format, truncated or damaged.
PackView ReadPack(std::string_view file, const std::string& where);

// The bytes a record points at; throws for a range outside the blob area.
std::string_view Slice(std::string_view blobs, const Blob& b);

}  // namespace pack
}  // namespace platform
