/*
 * Parses one JSON text into a platform::Value by recursive descent. ParseJson makes a reader for a
 * single call; Read takes one value through Any, which picks the kind by the next character and
 * calls itself for members and elements. The methods share one position that only moves forward,
 * so each must leave it just behind what it consumed. Malformed input ends in an exception, not in
 * a partial value.
 */
#pragma once
// A small JSON reader for tests: the driver answers in JSON lines, and the
// engine's content value holds the result.
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/reflect/Value.h"

namespace testing_support {

class JsonReader {
public:
    // Keeps a reference, not a copy, so the string must outlive the reader. ParseJson meets this
    // by using a temporary reader within one expression.
    explicit JsonReader(const std::string& s) : s_(s) {}
    platform::Value Read() {
        platform::Value v = Any();
        Ws();
        if (i_ != s_.size()) Fail("trailing text");
        return v;
    }

private:
    // Being noreturn, it lets callers go on as if their check had passed, with no return after it.
    [[noreturn]] void Fail(const char* why) {
        throw std::runtime_error(std::string("bad JSON (") + why + ") at " + std::to_string(i_) + ": " + s_);
    }
    // The cast matters: isspace is undefined for a negative char, which bytes of UTF-8 text can
    // be.
    void Ws() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    // Skips white space even when it then returns false, so a failed try never loses a meaningful
    // character.
    bool Eat(char c) {
        Ws();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    std::string Str() {
        if (!Eat('"')) Fail("expected a string");
        std::string out;
        while (i_ < s_.size() && s_[i_] != '"') {
            char c = s_[i_++];
            if (c == '\\' && i_ < s_.size()) {
                char e = s_[i_++];
                switch (e) {
                    case 'n': out += '\n'; break;
                    case 't': out += '\t'; break;
                    case 'r': out += '\r'; break;
                    // Four hex digits follow. Codes below 0x80 are kept, so 0041 gives 'A'; a
                    // higher one becomes a single '?', so tests cannot compare such characters.
                    case 'u': {
                        int code = std::stoi(s_.substr(i_, 4), nullptr, 16);
                        i_ += 4;
                        if (code < 0x80)
                            out += static_cast<char>(code);
                        else
                            out += '?';
                        break;
                    }
                    default: out += e;
                }
            } else {
                out += c;
            }
        }
        // The loop stops at the closing quote or at the end of the text; only the quote may be
        // stepped over.
        if (i_ >= s_.size()) Fail("unterminated string");
        ++i_;
        return out;
    }
    platform::Value Any() {
        Ws();
        if (i_ >= s_.size()) Fail("unexpected end");
        char c = s_[i_];
        if (c == '{') {
            ++i_;
            platform::Value m = platform::Value::Map();
            // The empty map is handled first because the loop demands a key. For the same reason a
            // comma before '}' is refused.
            if (Eat('}')) return m;
            do {
                Ws();
                std::string k = Str();
                if (!Eat(':')) Fail("expected ':'");
                // Members are appended in the order read, with no check for a repeated key.
                m.entries().emplace_back(std::move(k), Any());
            } while (Eat(','));
            if (!Eat('}')) Fail("expected '}'");
            return m;
        }
        if (c == '[') {
            ++i_;
            platform::Value l = platform::Value::List();
            if (Eat(']')) return l;
            do {
                l.items().push_back(Any());
            } while (Eat(','));
            if (!Eat(']')) Fail("expected ']'");
            return l;
        }
        if (c == '"') return platform::Value::Str(Str());
        // Near the end compare sees only the characters left, so a cut-off "tru" does not match
        // and fails further down.
        if (s_.compare(i_, 4, "true") == 0) {
            i_ += 4;
            return platform::Value::Bool(true);
        }
        if (s_.compare(i_, 5, "false") == 0) {
            i_ += 5;
            return platform::Value::Bool(false);
        }
        if (s_.compare(i_, 4, "null") == 0) {
            i_ += 4;
            return platform::Value();
        }
        size_t start = i_;
        bool isFloat = false;
        while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' || s_[i_] == '+' ||
                                  s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E')) {
            // A point or exponent decides the type, not the value: "12" becomes an Int, while
            // "12.0" and "1e3" become Floats.
            if (s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E') isFloat = true;
            ++i_;
        }
        // Whatever fits no other kind ends up here, such as the ']' after a trailing comma in a
        // list.
        if (start == i_) Fail("unexpected character");
        std::string num = s_.substr(start, i_ - start);
        return isFloat ? platform::Value::Float(std::strtod(num.c_str(), nullptr))
                       : platform::Value::Int(std::strtoll(num.c_str(), nullptr, 10));
    }
    const std::string& s_;
    size_t i_ = 0;
};

inline platform::Value ParseJson(const std::string& s) { return JsonReader(s).Read(); }

}  // namespace testing_support
