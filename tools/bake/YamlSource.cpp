/*
 * Turns YAML text into a tree of content values, each stamped with its place in the source where
 * one is known. LoadYamlFile reads the bytes and hands them to LoadYamlText, which parses them
 * with yaml-cpp and gives the first document to a Converter. Converter walks the node graph depth
 * first and uses Scalar to choose the type of each leaf. Problems are appended to the caller's
 * error list instead of thrown, so the returned value is meaningful only together with that list.
 */
#include "YamlSource.h"

#include <yaml-cpp/yaml.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace bake {
using platform::ContentError;
using platform::SourcePos;
using platform::Value;

namespace {

SourcePos PosOf(const YAML::Mark& m, const std::shared_ptr<const std::string>& file) {
    SourcePos p;
    p.file = file;
    p.line = m.line + 1;
    p.col = m.column + 1;
    return p;
}

Value Scalar(const YAML::Node& n) {
    const std::string& s = n.Scalar();
    if (n.Tag() == "!") return Value::Str(s);  // quoted: always text
    if (s == "true" || s == "True" || s == "TRUE") return Value::Bool(true);
    if (s == "false" || s == "False" || s == "FALSE") return Value::Bool(false);
    if (s == "null" || s == "~" || s.empty()) return Value();
    {
        // Base 10 keeps leading zeros decimal: 010 is ten. The whole text must be consumed, so
        // 12px is not a number. An integer too long for 64 bits sets errno and falls through to
        // the float attempt below, where the range check in Build then catches it.
        char* end = nullptr;
        errno = 0;
        long long i = std::strtoll(s.c_str(), &end, 10);
        if (end && *end == '\0' && errno == 0 && !s.empty()) return Value::Int(i);
    }
    {
        char* end = nullptr;
        double f = std::strtod(s.c_str(), &end);
        // strtod also accepts words such as inf and nan; demanding at least one digit leaves those
        // as text.
        if (end && *end == '\0' && !s.empty() && s != "." && s.find_first_of("0123456789") != std::string::npos)
            return Value::Float(f);
    }
    return Value::Str(s);
}

// Anchors and aliases are shared nodes in yaml-cpp's graph: an alias inside
// its own anchor makes a cycle, and nested aliases expand geometrically (a
// few hundred bytes can stand for billions of values). Both are refused.
class Converter {
public:
    static constexpr size_t kMaxValues = 200000;
    static constexpr size_t kMaxDepth = 200;
    static constexpr int64_t kMaxNumber = 1000000000;

    // Keeps a reference to the error list, so the list must outlive the converter. One converter
    // serves one document, because the value count and the failed flag are never reset.
    Converter(std::shared_ptr<const std::string> file, std::vector<ContentError>& errors)
            : file_(std::move(file)), errors_(errors) {}

    Value Convert(const YAML::Node& n) {
        // After a refusal the remaining calls return null at once, so a runaway document stops
        // expanding and yields a single refusal.
        if (failed_) return Value();
        // path_ holds the nodes open between the root and this one, compared by identity. The same
        // anchor used twice side by side passes, since its first use has been popped by then.
        for (const YAML::Node& open : path_)
            if (open.is(n)) return Refuse(n, "an alias refers to a node that contains it (a cycle)");
        if (path_.size() >= kMaxDepth)
            return Refuse(n, "nested more than " + std::to_string(kMaxDepth) + " levels deep");
        // Counts visits, not distinct nodes: an aliased list of ten scalars used five times adds
        // 55. This bounds the work, which the depth limit alone would not do.
        if (++values_ > kMaxValues)
            return Refuse(n,
                          "expands to more than " + std::to_string(kMaxValues) + " values (aliases inside aliases?)");
        path_.push_back(n);
        Value v = Build(n);
        path_.pop_back();
        if (n.Mark().line >= 0) v.pos = PosOf(n.Mark(), file_);
        return v;
    }

    bool failed() const { return failed_; }

private:
    // Sets the flag that makes LoadYamlText discard the whole tree, unlike the other errors here,
    // which leave the rest of the content usable.
    Value Refuse(const YAML::Node& n, const std::string& why) {
        failed_ = true;
        errors_.push_back({PosOf(n.Mark(), file_), why});
        return Value();
    }

    Value Build(const YAML::Node& n) {
        Value v;
        switch (n.Type()) {
            case YAML::NodeType::Undefined:
            case YAML::NodeType::Null: break;
            case YAML::NodeType::Scalar:
                v = Scalar(n);
                // No content number is anywhere near this; one that is, or
                // one past what a double holds (1e309 reads as infinite), is
                // a typo that would only show as a frozen or vanished object.
                if (v.kind() == Value::Kind::Float && !(std::fabs(v.AsFloat()) <= kMaxNumber))
                    errors_.push_back(
                        {PosOf(n.Mark(), file_),
                         "the number " + n.Scalar() + " is out of range (content numbers lie within ±1e9)"});
                // Tests both signs instead of taking an absolute value, which would overflow for
                // the lowest 64-bit integer. Exactly 1000000000 is still accepted, and a number
                // out of range is reported but stays in the tree.
                if (v.kind() == Value::Kind::Int && (v.AsInt() > kMaxNumber || v.AsInt() < -kMaxNumber))
                    errors_.push_back(
                        {PosOf(n.Mark(), file_),
                         "the number " + n.Scalar() + " is out of range (content numbers lie within ±1e9)"});
                break;
            case YAML::NodeType::Sequence: {
                v = Value::List();
                for (const auto& item : n) v.items().push_back(Convert(item));
                break;
            }
            case YAML::NodeType::Map: {
                v = Value::Map();
                std::set<std::string> seen;
                for (const auto& kv : n) {
                    const YAML::Node& key = kv.first;
                    if (!key.IsScalar()) {
                        errors_.push_back({PosOf(key.Mark(), file_), "a map key must be a plain text"});
                        continue;
                    }
                    const std::string& k = key.Scalar();
                    // The first entry wins. The value of a repeated key is never converted, so
                    // errors inside it stay unreported until the duplicate is removed.
                    if (!seen.insert(k).second) {
                        errors_.push_back({PosOf(key.Mark(), file_), "duplicate key \"" + k + "\""});
                        continue;
                    }
                    Value item = Convert(kv.second);
                    // A null value has no mark of its own; point at its key.
                    if (item.IsNull() || item.pos.line == 0) item.pos = PosOf(key.Mark(), file_);
                    v.entries().emplace_back(k, std::move(item));
                }
                break;
            }
        }
        return v;
    }

    std::shared_ptr<const std::string> file_;
    std::vector<ContentError>& errors_;
    std::vector<YAML::Node> path_;
    size_t values_ = 0;
    bool failed_ = false;
};

}  // namespace

Value LoadYamlText(const std::string& text, const std::string& shownPath, std::vector<ContentError>& errors) {
    // One shared copy of the path serves the position of each value and error from this text.
    auto file = std::make_shared<const std::string>(shownPath);
    try {
        std::vector<YAML::Node> docs = YAML::LoadAll(text);
        // Text without any document, such as an empty file, is an empty map and no error.
        if (docs.empty()) return Value::Map();
        // The extra document is an error, yet the first one is still converted so its own errors
        // show in the same run.
        if (docs.size() > 1)
            errors.push_back({PosOf(docs[1].Mark(), file), "one document per file (found a second \"---\")"});
        Converter convert(file, errors);
        Value v = convert.Convert(docs[0]);
        // A refused alias leaves holes that would only raise unplaced
        // errors further on: the file counts as unreadable, like one that
        // does not parse.
        return convert.failed() ? Value::Map() : v;
    } catch (const YAML::Exception& e) {
        errors.push_back({PosOf(e.mark, file), "YAML syntax error: " + e.msg});
        return Value::Map();
    }
}

Value LoadYamlFile(const std::string& path, const std::string& shownPath, std::vector<ContentError>& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        SourcePos p;
        p.file = std::make_shared<const std::string>(shownPath);
        // The position names only the file, as no text was read that a line could refer to.
        errors.push_back({p, "cannot read file"});
        return Value::Map();
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadYamlText(ss.str(), shownPath, errors);
}

}  // namespace bake
