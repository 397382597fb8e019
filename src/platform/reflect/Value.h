#pragma once
// A content value: what authored data looks like before it is bound to C++
// fields. The bake reads YAML into Values (keeping source positions for error
// messages), validates them, and writes them to the pack in a compact binary
// form; the runtime decodes that form and binds it, never seeing YAML.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct SourcePos {
    std::shared_ptr<const std::string> file;  // null when the value came from a pack
    int line = 0;                             // 1-based; 0 = unknown
    int col = 0;
    std::string Describe() const;  // "file:line:col" or "<pack>"
};

class Value {
public:
    enum class Kind : uint8_t { Null, Bool, Int, Float, String, List, Map };
    using Entry = std::pair<std::string, Value>;

    Value() = default;
    static Value Bool(bool b);
    static Value Int(int64_t i);
    static Value Float(double f);
    static Value Str(std::string s);
    static Value List(std::vector<Value> items = {});
    static Value Map(std::vector<Entry> entries = {});

    Kind kind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsNumber() const { return kind_ == Kind::Int || kind_ == Kind::Float; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsList() const { return kind_ == Kind::List; }
    bool IsMap() const { return kind_ == Kind::Map; }

    bool AsBool() const { return b_; }
    int64_t AsInt() const { return kind_ == Kind::Float ? static_cast<int64_t>(f_) : i_; }
    double AsFloat() const { return kind_ == Kind::Int ? static_cast<double>(i_) : f_; }
    const std::string& AsString() const { return s_; }
    const std::vector<Value>& items() const { return list_; }
    std::vector<Value>& items() { return list_; }
    const std::vector<Entry>& entries() const { return map_; }
    std::vector<Entry>& entries() { return map_; }

    // Map access; Find returns null when absent.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    void Set(std::string key, Value v);  // replaces an existing entry or appends
    size_t size() const { return kind_ == Kind::List ? list_.size() : map_.size(); }

    SourcePos pos;

    static const char* KindName(Kind k);
    const char* kindName() const { return KindName(kind_); }

    // Compact binary form (the pack). Decode throws std::runtime_error on bad data.
    void Encode(std::string& out) const;
    static Value Decode(std::string_view data);
    static Value Decode(std::string_view data, size_t& offset);

    // JSON text (for the driver's dumps and for debugging).
    std::string ToJson() const;

private:
    Kind kind_ = Kind::Null;
    bool b_ = false;
    int64_t i_ = 0;
    double f_ = 0;
    std::string s_;
    std::vector<Value> list_;
    std::vector<Entry> map_;
};

// Appends `s` to `out` as a JSON string literal.
void JsonQuote(std::string& out, std::string_view s);

}  // namespace platform
