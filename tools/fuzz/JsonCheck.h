#pragma once
// A strict check that a line is one JSON object (RFC 8259, UTF-8): what a
// script's reader must be able to rely on for every answer of the driver.
#include <cctype>
#include <cstddef>
#include <string>

namespace fuzz {

class JsonCheck {
public:
    explicit JsonCheck(const std::string& s) : s_(s) {}

    bool Object(std::string& why) {
        Ws();
        if (!Peek('{') || !Value()) {
            why = why_.empty() ? "not an object" : why_;
            return false;
        }
        Ws();
        if (i_ != s_.size()) {
            why = "text after the object at " + std::to_string(i_);
            return false;
        }
        return true;
    }

private:
    bool Fail(const char* what) {
        if (why_.empty()) why_ = std::string(what) + " at " + std::to_string(i_);
        return false;
    }
    bool Peek(char c) const { return i_ < s_.size() && s_[i_] == c; }
    void Ws() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
    }
    bool Lit(const char* w) {
        for (size_t k = 0; w[k]; ++k, ++i_)
            if (i_ >= s_.size() || s_[i_] != w[k]) return Fail("bad literal");
        return true;
    }
    bool Value() {
        if (++depth_ > 200) return Fail("nested too deep");
        Ws();
        bool ok;
        if (i_ >= s_.size())
            ok = Fail("ends early");
        else if (s_[i_] == '{')
            ok = Obj();
        else if (s_[i_] == '[')
            ok = Arr();
        else if (s_[i_] == '"')
            ok = Str();
        else if (s_[i_] == 't')
            ok = Lit("true");
        else if (s_[i_] == 'f')
            ok = Lit("false");
        else if (s_[i_] == 'n')
            ok = Lit("null");
        else
            ok = Num();
        --depth_;
        return ok;
    }
    bool Obj() {
        ++i_;
        Ws();
        if (Peek('}')) return ++i_, true;
        for (;;) {
            Ws();
            if (!Peek('"') || !Str()) return Fail("expected a key");
            Ws();
            if (!Peek(':')) return Fail("expected ':'");
            ++i_;
            if (!Value()) return false;
            Ws();
            if (Peek(',')) {
                ++i_;
                continue;
            }
            if (Peek('}')) return ++i_, true;
            return Fail("expected ',' or '}'");
        }
    }
    bool Arr() {
        ++i_;
        Ws();
        if (Peek(']')) return ++i_, true;
        for (;;) {
            if (!Value()) return false;
            Ws();
            if (Peek(',')) {
                ++i_;
                continue;
            }
            if (Peek(']')) return ++i_, true;
            return Fail("expected ',' or ']'");
        }
    }
    bool Str() {
        ++i_;
        while (i_ < s_.size()) {
            const unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') return ++i_, true;
            if (c < 0x20) return Fail("raw control character in a string");
            if (c == '\\') {
                if (++i_ >= s_.size()) return Fail("ends in an escape");
                const char e = s_[i_++];
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k, ++i_)
                        if (i_ >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[i_])))
                            return Fail("bad \\u escape");
                } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos) {
                    return Fail("bad escape");
                }
                continue;
            }
            if (c < 0x80) {
                ++i_;
                continue;
            }
            const size_t n = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
            if (n == 0 || i_ + n > s_.size()) return Fail("not UTF-8");
            for (size_t k = 1; k < n; ++k)
                if ((static_cast<unsigned char>(s_[i_ + k]) & 0xC0) != 0x80) return Fail("not UTF-8");
            i_ += n;
        }
        return Fail("unterminated string");
    }
    bool Num() {
        const size_t from = i_;
        if (Peek('-')) ++i_;
        if (Peek('0'))
            ++i_;
        else if (!Digits())
            return Fail("not a value");
        if (Peek('.')) {
            ++i_;
            if (!Digits()) return Fail("bad number");
        }
        if (Peek('e') || Peek('E')) {
            ++i_;
            if (Peek('+') || Peek('-')) ++i_;
            if (!Digits()) return Fail("bad number");
        }
        return i_ > from;
    }
    bool Digits() {
        const size_t from = i_;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
        return i_ > from;
    }

    const std::string& s_;
    size_t i_ = 0;
    int depth_ = 0;
    std::string why_;
};

inline bool IsJsonObject(const std::string& line, std::string& why) { return JsonCheck(line).Object(why); }

}  // namespace fuzz
