/*
 * Turns YAML text into Value trees whose nodes carry source positions, so later errors can point
 * at a line and column. LoadYamlFile reads the bytes and hands them to LoadYamlText, which parses
 * them and passes the first document to the recursive Convert; Scalar picks the type of each leaf.
 * Problems are appended to the caller's list while conversion carries on, so a returned value
 * alone does not mean success.
 */
#include "YamlSource.h"

#include <yaml-cpp/yaml.h>

#include <cerrno>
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

// The order of tests decides the type: 12 becomes an Int, 1.5 and 1e3 a Float, 1.2.3 stays text,
// and a quoted "12" never reaches the number tests.
Value Scalar(const YAML::Node& n) {
    const std::string& s = n.Scalar();
    if (n.Tag() == "!") return Value::Str(s);  // quoted: always text
    if (s == "true" || s == "True" || s == "TRUE") return Value::Bool(true);
    if (s == "false" || s == "False" || s == "FALSE") return Value::Bool(false);
    if (s == "null" || s == "~" || s.empty()) return Value();
    {
        char* end = nullptr;
        errno = 0;
        long long i = std::strtoll(s.c_str(), &end, 10);
        // The whole text must be consumed. An integer too large for long long sets errno, so it
        // falls through and becomes a Float.
        if (end && *end == '\0' && errno == 0 && !s.empty()) return Value::Int(i);
    }
    {
        char* end = nullptr;
        double f = std::strtod(s.c_str(), &end);
        // strtod also accepts words such as inf and nan; requiring a digit keeps those as text.
        if (end && *end == '\0' && !s.empty() && s != "." && s.find_first_of("0123456789") != std::string::npos)
            return Value::Float(f);
    }
    return Value::Str(s);
}

Value Convert(const YAML::Node& n, const std::shared_ptr<const std::string>& file, std::vector<ContentError>& errors) {
    Value v;
    switch (n.Type()) {
        case YAML::NodeType::Undefined:
        case YAML::NodeType::Null: v = Value(); break;
        case YAML::NodeType::Scalar: v = Scalar(n); break;
        case YAML::NodeType::Sequence: {
            v = Value::List();
            for (const auto& item : n) v.items().push_back(Convert(item, file, errors));
            break;
        }
        case YAML::NodeType::Map: {
            v = Value::Map();
            std::set<std::string> seen;
            for (const auto& kv : n) {
                const YAML::Node& key = kv.first;
                if (!key.IsScalar()) {
                    errors.push_back({PosOf(key.Mark(), file), "a map key must be a plain text"});
                    continue;
                }
                const std::string& k = key.Scalar();
                // The first entry wins. A repeated key's value is not converted, so errors inside
                // it go unreported.
                if (!seen.insert(k).second) {
                    errors.push_back({PosOf(key.Mark(), file), "duplicate key \"" + k + "\""});
                    continue;
                }
                Value item = Convert(kv.second, file, errors);
                // A null value has no mark of its own; point at its key.
                if (item.IsNull() || item.pos.line == 0) item.pos = PosOf(key.Mark(), file);
                v.entries().emplace_back(k, std::move(item));
            }
            break;
        }
    }
    if (n.Mark().line >= 0 && !(n.Type() == YAML::NodeType::Null && n.Mark().line < 0)) v.pos = PosOf(n.Mark(), file);
    return v;
}

}  // namespace

Value LoadYamlText(const std::string& text, const std::string& shownPath, std::vector<ContentError>& errors) {
    auto file = std::make_shared<const std::string>(shownPath);
    try {
        std::vector<YAML::Node> docs = YAML::LoadAll(text);
        // Empty input is not an error and gives an empty map.
        if (docs.empty()) return Value::Map();
        // A second document is reported, but the first is still converted so that its own errors
        // show up in the same run.
        if (docs.size() > 1)
            errors.push_back({PosOf(docs[1].Mark(), file), "one document per file (found a second \"---\")"});
        return Convert(docs[0], file, errors);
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
        // Only the file name is set here, as there is no line to point at.
        errors.push_back({p, "cannot read file"});
        return Value::Map();
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadYamlText(ss.str(), shownPath, errors);
}

}  // namespace bake
