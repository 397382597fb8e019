// Reading the root <svg> element: size, viewBox and pivot.
#include "art.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace bake {
namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& why) {
    throw std::runtime_error(where + ": " + why);
}

// The four whitespace characters of XML, independent of the locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Skips the prolog (BOM, XML declaration, comments, processing instructions,
// DOCTYPE) and returns the offset of the first element's '<'.
size_t FindRootElement(const std::string& t, const std::string& where) {
    size_t i = 0;
    // A UTF-8 byte order mark is accepted only at the very start.
    if (t.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    for (;;) {
        while (i < t.size() && IsSpace(t[i])) ++i;
        if (i >= t.size()) Fail(where, "not an SVG file (no root element)");
        if (t[i] != '<') Fail(where, "not an SVG file (text before the root element)");
        if (t.compare(i, 4, "<!--") == 0) {
            // The search starts after the opening "<!--", so its own dashes can't count as part of
            // the closing mark.
            size_t e = t.find("-->", i + 4);
            if (e == std::string::npos) Fail(where, "not an SVG file (unterminated comment)");
            i = e + 3;
        } else if (t.compare(i, 2, "<?") == 0) {
            size_t e = t.find("?>", i + 2);
            if (e == std::string::npos) Fail(where, "not an SVG file (unterminated <?...?>)");
            i = e + 2;
        } else if (t.compare(i, 9, "<!DOCTYPE") == 0) {
            // An internal subset in brackets can contain '>' itself. In <!DOCTYPE svg [<!ENTITY a
            // "b">]> the depth is 1 at the first '>', so only the last one ends the declaration.
            int depth = 0;
            size_t j = i + 9;
            for (; j < t.size(); ++j) {
                if (t[j] == '[')
                    ++depth;
                else if (t[j] == ']')
                    --depth;
                else if (t[j] == '>' && depth <= 0)
                    break;
            }
            if (j >= t.size()) Fail(where, "not an SVG file (unterminated DOCTYPE)");
            i = j + 1;
        } else {
            return i;
        }
    }
}

// Expects i just behind the tag name and reads up to the '>' or '/' that ends the tag. Values are
// returned as written, without decoding entities, and a repeated attribute keeps its last value.
std::map<std::string, std::string> ParseAttributes(const std::string& t, size_t i, const std::string& where) {
    std::map<std::string, std::string> attrs;
    for (;;) {
        while (i < t.size() && IsSpace(t[i])) ++i;
        if (i >= t.size()) Fail(where, "unterminated <svg> tag");
        if (t[i] == '>' || t[i] == '/') return attrs;
        size_t n0 = i;
        while (i < t.size() && !IsSpace(t[i]) && t[i] != '=' && t[i] != '>' && t[i] != '/') ++i;
        std::string name = t.substr(n0, i - n0);
        while (i < t.size() && IsSpace(t[i])) ++i;
        if (i >= t.size() || t[i] != '=') Fail(where, "malformed attribute '" + name + "' on <svg>");
        ++i;
        while (i < t.size() && IsSpace(t[i])) ++i;
        if (i >= t.size() || (t[i] != '"' && t[i] != '\''))
            Fail(where, "attribute '" + name + "' on <svg> has no quoted value");
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        char q = t[i++];
        size_t e = t.find(q, i);
        if (e == std::string::npos) Fail(where, "unterminated value of '" + name + "' on <svg>");
        attrs[name] = t.substr(i, e - i);
        i = e + 1;
    }
}

// Splits a list of numbers separated by whitespace and/or commas.
bool ParseNumbers(const std::string& s, std::vector<double>& out) {
    out.clear();
    const char* p = s.c_str();
    for (;;) {
        while (*p && (IsSpace(*p) || *p == ',')) ++p;
        // An empty string also succeeds, with no numbers in out. Callers therefore have to check
        // the count.
        if (!*p) return true;
        char* end = nullptr;
        double v = std::strtod(p, &end);
        // strtod also accepts words such as "inf" and "nan", which the finite check turns away.
        if (end == p || !std::isfinite(v)) return false;
        out.push_back(v);
        p = end;
        // A number must be followed by a separator or the end, so "12px" and "10-5" are both
        // rejected.
        if (*p && !IsSpace(*p) && *p != ',') return false;
    }
}

// A length in user units: a plain number, optionally with "px".
double ParseLength(const std::map<std::string, std::string>& attrs, const char* key, const std::string& where) {
    auto it = attrs.find(key);
    if (it == attrs.end()) Fail(where, std::string("root <svg> has no ") + key);
    std::string v = it->second;
    while (!v.empty() && IsSpace(v.back())) v.pop_back();
    // A bare "px" is left alone and then fails as a number. "100 px" becomes "100 " and is read as
    // 100, while "50%" is refused.
    if (v.size() > 2 && v.compare(v.size() - 2, 2, "px") == 0) v.resize(v.size() - 2);
    std::vector<double> nums;
    if (!ParseNumbers(v, nums) || nums.size() != 1)
        Fail(where, std::string(key) + " \"" + it->second + "\" is not a number of canvas units");
    if (!(nums[0] > 0)) Fail(where, std::string(key) + " \"" + it->second + "\" must be positive");
    return nums[0];
}

}  // namespace

// Throws on the first broken rule, with where at the front of the message. Only the root tag is
// examined, so faults deeper in the document don't show up here.
SvgHeader ParseSvgHeader(const std::string& text, const std::string& where) {
    size_t i = FindRootElement(text, where);
    size_t n0 = i + 1;
    size_t n1 = n0;
    while (n1 < text.size() && !IsSpace(text[n1]) && text[n1] != '>' && text[n1] != '/') ++n1;
    std::string tag = text.substr(n0, n1 - n0);
    // The name must match exactly, so a prefixed root such as <svg:svg> is refused.
    if (tag != "svg") Fail(where, "not an SVG file (root element is <" + tag + ">)");
    auto attrs = ParseAttributes(text, n1, where);

    SvgHeader h;
    double w = ParseLength(attrs, "width", where);
    double hh = ParseLength(attrs, "height", where);
    auto vb = attrs.find("viewBox");
    if (vb == attrs.end()) Fail(where, "root <svg> has no viewBox");
    std::vector<double> box;
    if (!ParseNumbers(vb->second, box) || box.size() != 4)
        Fail(where, "viewBox \"" + vb->second + "\" must be four numbers");
    if (!(box[2] > 0) || !(box[3] > 0)) Fail(where, "viewBox \"" + vb->second + "\" must have a positive size");
    // The tolerance is a thousandth of the viewBox size, but never below 0.001: 1080 may differ by
    // 1.08, and 0.5 by 0.001.
    auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-3 * std::max(1.0, std::fabs(b)); };
    // Equal sizes mean one viewBox unit is one canvas unit, so no second scale factor has to be
    // carried along.
    if (!same(w, box[2]) || !same(hh, box[3]))
        Fail(where, "width/height " + attrs["width"] + "x" + attrs["height"] + " must equal the viewBox size " +
                        std::to_string(box[2]) + "x" + std::to_string(box[3]));
    h.unitsW = static_cast<float>(w);
    h.unitsH = static_cast<float>(hh);
    h.viewBoxX = static_cast<float>(box[0]);
    h.viewBoxY = static_cast<float>(box[1]);

    auto pv = attrs.find("data-pivot");
    // The pivot is optional; without it h keeps the defaults of SvgHeader.
    if (pv != attrs.end()) {
        std::vector<double> p;
        if (!ParseNumbers(pv->second, p) || p.size() != 2)
            Fail(where, "data-pivot \"" + pv->second + "\" must be two numbers \"px py\"");
        // Pivots are fractions of the width and height, not units. In a 200 unit wide sprite, "0.5
        // 1" means 100 units across and the bottom edge.
        for (double c : p)
            if (c < 0 || c > 1) Fail(where, "data-pivot \"" + pv->second + "\" must lie within 0..1");
        h.pivotX = static_cast<float>(p[0]);
        h.pivotY = static_cast<float>(p[1]);
    }
    return h;
}

}  // namespace bake
