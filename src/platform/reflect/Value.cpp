/*
 * Implements the variant value that content is held in, with a compact binary form and JSON
 * output. Encode writes one byte for the kind and then its payload, recursing through lists and
 * maps. Decode reads the same layout back with one offset that all its helpers advance, so the two
 * must change together. Damaged input ends in a std::runtime_error. JSON is only written here, and
 * it rounds floats, so the binary form is the one that keeps them exact.
 */
#include "platform/reflect/Value.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace platform {

std::string SourcePos::Describe() const {
    if (!file) return "<pack>";
    return *file + ":" + std::to_string(line) + ":" + std::to_string(col);
}

// Each factory sets the kind together with the one member that belongs to it. Readers choose the
// member by kind, so the two must always agree.
Value Value::Bool(bool b) {
    Value v;
    v.kind_ = Kind::Bool;
    v.b_ = b;
    return v;
}
Value Value::Int(int64_t i) {
    Value v;
    v.kind_ = Kind::Int;
    v.i_ = i;
    return v;
}
Value Value::Float(double f) {
    Value v;
    v.kind_ = Kind::Float;
    v.f_ = f;
    return v;
}
Value Value::Str(std::string s) {
    Value v;
    v.kind_ = Kind::String;
    v.s_ = std::move(s);
    return v;
}
Value Value::List(std::vector<Value> items) {
    Value v;
    v.kind_ = Kind::List;
    v.list_ = std::move(items);
    return v;
}
Value Value::Map(std::vector<Entry> entries) {
    Value v;
    v.kind_ = Kind::Map;
    v.map_ = std::move(entries);
    return v;
}

// Entries are searched in stored order, so with duplicate keys the first wins. A value that is not
// a map gives null, just like a missing key.
const Value* Value::Find(std::string_view key) const {
    if (kind_ != Kind::Map) return nullptr;
    for (const auto& e : map_)
        if (e.first == key) return &e.second;
    return nullptr;
}
Value* Value::Find(std::string_view key) {
    if (kind_ != Kind::Map) return nullptr;
    for (auto& e : map_)
        if (e.first == key) return &e.second;
    return nullptr;
}
void Value::Set(std::string key, Value v) {
    // A value of any other kind, a list for example, loses its content and becomes an empty map.
    if (kind_ != Kind::Map) {
        *this = Map();
    }
    for (auto& e : map_)
        if (e.first == key) {
            // A replaced entry keeps its place, so the order stays that of first insertion.
            e.second = std::move(v);
            return;
        }
    map_.emplace_back(std::move(key), std::move(v));
}

const char* Value::KindName(Kind k) {
    switch (k) {
        case Kind::Null: return "nothing";
        case Kind::Bool: return "a boolean";
        case Kind::Int: return "an integer";
        case Kind::Float: return "a number";
        case Kind::String: return "a text";
        case Kind::List: return "a list";
        case Kind::Map: return "a map";
    }
    return "?";
}

// ---- binary form -----------------------------------------------------------
namespace {

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
// 0x02.
void PutVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

uint64_t GetVarint(std::string_view d, size_t& o) {
    uint64_t v = 0;
    int shift = 0;
    while (true) {
        if (o >= d.size()) throw std::runtime_error("pack data ends inside a number");
        uint8_t b = static_cast<uint8_t>(d[o++]);
        // Widened before the shift, since an int could not hold shifts that go up to 63.
        v |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
        shift += 7;
        // Ten bytes are enough for 64 bits, so a tenth byte that still announces another one is
        // refused.
        if (shift > 63) throw std::runtime_error("pack data holds a malformed number");
    }
    return v;
}

void PutString(std::string& out, std::string_view s) {
    PutVarint(out, s.size());
    out.append(s);
}

std::string_view GetString(std::string_view d, size_t& o) {
    uint64_t n = GetVarint(d, o);
    // Compares with what is left instead of computing o + n, which could wrap for a huge n. The
    // subtraction cannot wrap, as `o` never passes the end.
    if (n > d.size() - o) throw std::runtime_error("pack data ends inside a text");
    // The view points into the input; Decode copies it into a std::string before keeping it.
    std::string_view s = d.substr(o, n);
    o += n;
    return s;
}

}  // namespace

void Value::Encode(std::string& out) const {
    // The number of the enumerator is part of the format, so reordering Kind changes what existing
    // data means.
    out.push_back(static_cast<char>(kind_));
    switch (kind_) {
        case Kind::Null: break;
        case Kind::Bool: out.push_back(b_ ? 1 : 0); break;
        // Zigzag moves the sign to the lowest bit, so that small negative numbers stay short: -1
        // becomes 1, 1 becomes 2, -3 becomes 5.
        case Kind::Int: PutVarint(out, (static_cast<uint64_t>(i_) << 1) ^ static_cast<uint64_t>(i_ >> 63)); break;
        case Kind::Float: {
            char buf[8];
            // The eight bytes go out in the machine's own byte order, and Decode copies them back
            // the same way.
            std::memcpy(buf, &f_, 8);
            out.append(buf, 8);
            break;
        }
        case Kind::String: PutString(out, s_); break;
        case Kind::List:
            PutVarint(out, list_.size());
            // Each item carries its own kind byte, so the count is all a reader needs to find the
            // end of the list.
            for (const auto& v : list_) v.Encode(out);
            break;
        case Kind::Map:
            PutVarint(out, map_.size());
            for (const auto& [k, v] : map_) {
                PutString(out, k);
                v.Encode(out);
            }
            break;
    }
}

// Entry point for a complete buffer: exactly one value must fill it.
Value Value::Decode(std::string_view data) {
    size_t o = 0;
    Value v = Decode(data, o);
    if (o != data.size()) throw std::runtime_error("pack data has trailing bytes");
    return v;
}

namespace {
// Damaged data can claim lists inside lists far deeper than any content file
// nests; refuse it before the recursion runs out of stack.
constexpr int kMaxDecodeDepth = 512;
// Counts the nested Decode calls of the current thread, so decoding on several threads does not
// add up.
thread_local int t_decodeDepth = 0;
struct DecodeDepth {
    DecodeDepth() {
        if (++t_decodeDepth > kMaxDecodeDepth) {
            // A constructor that throws gets no destructor call, so the count is taken back by
            // hand. Otherwise it would stay one too high for later decodes on this thread.
            --t_decodeDepth;
            throw std::runtime_error("pack data nests too deeply");
        }
    }
    ~DecodeDepth() { --t_decodeDepth; }
    DecodeDepth(const DecodeDepth&) = delete;
    DecodeDepth& operator=(const DecodeDepth&) = delete;
};
}  // namespace

Value Value::Decode(std::string_view d, size_t& o) {
    // Declared before anything is read, so the count drops again on every way out, exceptions
    // included.
    DecodeDepth depth;
    if (o >= d.size()) throw std::runtime_error("pack data ends early");
    // A byte that matches no kind falls through the switch to the throw at the end.
    auto k = static_cast<Kind>(static_cast<uint8_t>(d[o++]));
    switch (k) {
        case Kind::Null: return Value();
        case Kind::Bool:
            if (o >= d.size()) throw std::runtime_error("pack data ends inside a boolean");
            return Bool(d[o++] != 0);
        case Kind::Int: {
            uint64_t z = GetVarint(d, o);
            // Undoes the zigzag: for z = 5 the right side is all ones, and 2 with its bits flipped
            // is -3.
            return Int(static_cast<int64_t>((z >> 1) ^ (~(z & 1) + 1)));
        }
        case Kind::Float: {
            if (d.size() - o < 8) throw std::runtime_error("pack data ends inside a number");
            double f;
            std::memcpy(&f, d.data() + o, 8);
            o += 8;
            return Float(f);
        }
        case Kind::String: return Str(std::string(GetString(d, o)));
        case Kind::List: {
            uint64_t n = GetVarint(d, o);
            // Every item takes at least one byte, so a larger count must be wrong. Checking before
            // reserve keeps a damaged count from asking for a huge allocation.
            if (n > d.size()) throw std::runtime_error("pack data holds an impossible list size");
            Value v = List();
            v.list_.reserve(n);
            for (uint64_t i = 0; i < n; ++i) v.list_.push_back(Decode(d, o));
            return v;
        }
        case Kind::Map: {
            uint64_t n = GetVarint(d, o);
            if (n > d.size()) throw std::runtime_error("pack data holds an impossible map size");
            Value v = Map();
            v.map_.reserve(n);
            for (uint64_t i = 0; i < n; ++i) {
                // Read in a statement of its own because key and value advance the same offset,
                // and the order of evaluation within one argument list is not fixed.
                std::string key(GetString(d, o));
                v.map_.emplace_back(std::move(key), Decode(d, o));
            }
            return v;
        }
    }
    throw std::runtime_error("pack data holds an unknown value kind");
}

// ---- JSON ----------------------------------------------------------------------
namespace {
// Length of the well-formed UTF-8 sequence at s[i], or 0 if there is none
// (a stray byte, an overlong form, a surrogate, past U+10FFFF).
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = b(0);
    // The lead byte gives the length; continuation bytes (0x80 to 0xBF) and 0xF8 upwards give 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Must come before the reads of b(1) and later, which would otherwise run past the end of a
    // cut-off text.
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(k) & 0xC0) != 0x80) return 0;
    // 0xC0 and 0xC1 could only spell characters below U+0080, which fit in one byte.
    if (n == 2 && c < 0xC2) return 0;
    // After 0xE0, a second byte below 0xA0 is overlong; after 0xED, one from 0xA0 up starts the
    // surrogates at U+D800.
    if (n == 3 && ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) >= 0xA0))) return 0;
    // After 0xF0, a second byte below 0x90 is overlong; 0xF4 0x90 would already be U+110000.
    if (n == 4 && ((c == 0xF0 && b(1) < 0x90) || c > 0xF4 || (c == 0xF4 && b(1) >= 0x90))) return 0;
    return n;
}
}  // namespace

void JsonQuote(std::string& out, std::string_view s) {
    out.push_back('"');
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // JSON is UTF-8: a byte that is not part of a well-formed
            // character becomes U+FFFD rather than breaking the answer.
            const size_t n = Utf8Length(s, i);
            if (n == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(s.substr(i, n));
                i += n;
            }
            continue;
        }
        ++i;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // JSON demands escapes below 0x20; 0x7f is escaped as well. The result is six
                // characters plus the terminator, which fits the buffer.
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out.push_back(static_cast<char>(c));
                }
        }
    }
    out.push_back('"');
}

namespace {
void ToJsonImpl(const Value& v, std::string& out) {
    switch (v.kind()) {
        case Value::Kind::Null: out += "null"; break;
        case Value::Kind::Bool: out += v.AsBool() ? "true" : "false"; break;
        case Value::Kind::Int: out += std::to_string(v.AsInt()); break;
        case Value::Kind::Float: {
            double f = v.AsFloat();
            // JSON has no spelling for infinity or NaN.
            if (!std::isfinite(f)) {
                out += "null";
                break;
            }
            char buf[32];
            // Six significant digits: 0.1234567 becomes 0.123457, and 3.0 becomes 3, which reads
            // like an integer.
            std::snprintf(buf, sizeof buf, "%.6g", f);
            out += buf;
            break;
        }
        case Value::Kind::String: JsonQuote(out, v.AsString()); break;
        case Value::Kind::List: {
            out.push_back('[');
            bool first = true;
            for (const auto& i : v.items()) {
                if (!first) out.push_back(',');
                first = false;
                ToJsonImpl(i, out);
            }
            out.push_back(']');
            break;
        }
        case Value::Kind::Map: {
            out.push_back('{');
            bool first = true;
            // Entries appear in stored order, and a duplicate key is written as often as it
            // occurs.
            for (const auto& [k, i] : v.entries()) {
                if (!first) out.push_back(',');
                first = false;
                JsonQuote(out, k);
                out.push_back(':');
                ToJsonImpl(i, out);
            }
            out.push_back('}');
            break;
        }
    }
}
}  // namespace

std::string Value::ToJson() const {
    std::string out;
    ToJsonImpl(*this, out);
    return out;
}

}  // namespace platform
