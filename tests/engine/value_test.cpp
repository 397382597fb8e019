// Content values: the binary form round-trips every kind, and damaged data
// (truncated, flipped bytes, absurd sizes, deep nesting) is refused with an
// error, never a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

#include "platform/reflect/Value.h"

namespace {
using platform::Value;

// Compares by kind first, so an integer 1 and a float 1.0 differ. Lists and maps recurse. The two
// float rules below are why the round-trip tests use this instead of plain equality.
bool Same(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::Null: return true;
        case Value::Kind::Bool: return a.AsBool() == b.AsBool();
        case Value::Kind::Int: return a.AsInt() == b.AsInt();
        case Value::Kind::Float:
            // NaN is unequal even to itself, so without this test the NaN in Sample() would make a
            // faithful round trip look broken.
            if (std::isnan(a.AsFloat())) return std::isnan(b.AsFloat());
            // -0.0 == 0.0 is true in C++, so only the sign bit shows a lost minus sign.
            return a.AsFloat() == b.AsFloat() && std::signbit(a.AsFloat()) == std::signbit(b.AsFloat());
        case Value::Kind::String: return a.AsString() == b.AsString();
        case Value::Kind::List:
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (!Same(a.items()[i], b.items()[i])) return false;
            return true;
        case Value::Kind::Map:
            // Entries are compared by position, so a changed order fails, and so does a dropped
            // duplicate key. The size check comes first because the loop indexes both maps by a's
            // size.
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (a.entries()[i].first != b.entries()[i].first || !Same(a.entries()[i].second, b.entries()[i].second))
                    return false;
            return true;
    }
    return false;
}

std::string Enc(const Value& v) {
    std::string s;
    v.Encode(s);
    return s;
}

// A value with every kind and the awkward corners of each.
Value Sample() {
    // Built from a raw entry vector because Set replaces an existing key, which would fold the two
    // "dup" entries below into one.
    std::vector<Value::Entry> e;
    e.emplace_back("null", Value());
    e.emplace_back("yes", Value::Bool(true));
    e.emplace_back("no", Value::Bool(false));
    e.emplace_back("", Value::Str("empty key"));
    // Seven bits in two's complement run from -64 to 63, so 64 is the first value past that edge.
    // The last two are the ends of the 64-bit range.
    e.emplace_back("ints", Value::List({Value::Int(0), Value::Int(-1), Value::Int(1), Value::Int(63), Value::Int(-64),
                                        Value::Int(64), Value::Int(std::numeric_limits<int64_t>::max()),
                                        Value::Int(std::numeric_limits<int64_t>::min())}));
    e.emplace_back("floats",
                   Value::List({Value::Float(0.1), Value::Float(-0.0), Value::Float(1e300),
                                Value::Float(std::numeric_limits<double>::infinity()), Value::Float(std::nan(""))}));
    // The explicit length is needed: built from a bare literal, the string would end at the
    // embedded zero byte.
    e.emplace_back("text", Value::Str(std::string("nul\0inside \xc3\xa9 \"quoted\"\n", 22)));
    // A length of 1000 does not fit in one byte, so this entry exercises a longer size than the
    // other strings do.
    e.emplace_back("long", Value::Str(std::string(1000, 'x')));
    e.emplace_back("nested", Value::List({Value::Map({{"a", Value::List({Value::List(), Value::Map()})}})}));
    e.emplace_back("dup", Value::Int(1));
    e.emplace_back("dup", Value::Int(2));  // the binary form keeps what it is given, in order
    return Value::Map(std::move(e));
}

TEST(ValueCodecTest, RoundTripKeepsEveryKindAndOrder) {
    const Value rows[] = {Value(),        Value::Bool(false), Value::Int(-300), Value::Float(2.5),
                          Value::Str(""), Value::List(),      Value::Map(),     Sample()};
    // Each row is checked twice. Same() compares the values, and re-encoding compares the bytes,
    // which also covers what Same() lets pass, such as two NaNs with different bits.
    for (const Value& v : rows) {
        std::string bytes = Enc(v);
        Value back = Value::Decode(bytes);
        EXPECT_TRUE(Same(v, back)) << v.ToJson() << " came back as " << back.ToJson();
        EXPECT_EQ(Enc(back), bytes) << "encoding is stable";
    }
}

TEST(ValueCodecTest, DecodingAtAnOffsetReadsConsecutiveValues) {
    std::string bytes = Enc(Value::Int(5)) + Enc(Value::Str("two")) + Enc(Sample());
    // Decode moves this offset past each value it reads, so the three calls below must stay in the
    // order in which the values were joined.
    size_t o = 0;
    EXPECT_EQ(Value::Decode(bytes, o).AsInt(), 5);
    EXPECT_EQ(Value::Decode(bytes, o).AsString(), "two");
    EXPECT_TRUE(Same(Value::Decode(bytes, o), Sample()));
    EXPECT_EQ(o, bytes.size());
    // The offset now equals the size, so nothing is left to read. That is an error, not a null
    // value.
    EXPECT_THROW(Value::Decode(bytes, o), std::runtime_error);
}

TEST(ValueCodecTest, TrailingBytesAreRefused) {
    // The form without an offset must use up the whole string. The offset form would simply stop
    // in front of the "x".
    EXPECT_THROW(Value::Decode(Enc(Value::Int(1)) + "x"), std::runtime_error);
}

TEST(ValueCodecTest, EveryTruncationIsRefused) {
    const std::string bytes = Enc(Sample());
    // Starts at 0, the empty input, and stops one short of the full size, since the whole string
    // is valid.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(Value::Decode(std::string_view(bytes).substr(0, n)), std::runtime_error) << "cut at " << n;
}

TEST(ValueCodecTest, MalformedHeadersAreRefused) {
    // The bytes carry explicit lengths because some rows contain zeros. The "abc" literal stands
    // apart because a hex escape swallows every hex digit after it, and a, b and c are all hex
    // digits.
    struct Row {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"unknown kind", std::string("\x09", 1)},
        {"string longer than the data", std::string("\x04\x7f"
                                                    "abc",
                                                    5)},
        {"list size beyond the data", std::string("\x05\xff\xff\xff\xff\x0f", 6)},
        {"map size beyond the data", std::string("\x06\xff\xff\xff\xff\xff\xff\xff\xff\x7f", 10)},
        {"number that never ends", std::string("\x02\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 12)},
        {"float cut short", std::string("\x03\x00\x00\x00", 4)},
        {"bool without its byte", std::string("\x01", 1)},
    };
    for (const Row& r : rows) EXPECT_THROW(Value::Decode(r.bytes), std::runtime_error) << r.what;
}

TEST(ValueCodecTest, DeepNestingIsRefusedNotAStackOverflow) {
    // A list holding a list holding a list ... a million deep (two bytes each).
    std::string bytes;
    for (int i = 0; i < 1000000; ++i) bytes += std::string("\x05\x01", 2);
    // The length 1 matters here too: without it the literal would give an empty string, and the
    // input would be refused for being cut short, not for its depth.
    bytes += std::string("\x00", 1);
    // The 200-level input below is built the same way and decodes, so depth is what gets this one
    // refused.
    EXPECT_THROW(Value::Decode(bytes), std::runtime_error);
    // Nesting a content file can really have still decodes.
    std::string fine;
    for (int i = 0; i < 200; ++i) fine += std::string("\x05\x01", 2);
    fine += std::string("\x00", 1);
    EXPECT_NO_THROW(Value::Decode(fine));
}

TEST(ValueCodecTest, RandomDamageNeverCrashes) {
    const std::string good = Enc(Sample());
    // The fixed seed gives the same damage on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    int refused = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string bad = good;
        int flips = 1 + static_cast<int>(rng() % 4);
        // A flip may write the value already there or hit the same byte twice, so a round can
        // leave the data intact.
        for (int f = 0; f < flips; ++f) bad[rng() % bad.size()] = static_cast<char>(rng());
        // About one round in three is also cut, to a length from 0 up to one less than the full
        // size.
        if (rng() % 3 == 0) bad.resize(rng() % bad.size());
        try {
            // Damage that still decodes is acceptable. Writing it as JSON then walks the whole
            // result, including text that may no longer be valid UTF-8.
            Value v = Value::Decode(bad);
            (void)v.ToJson();
        } catch (const std::runtime_error&) {
            // Only runtime_error counts as a refusal. A bad_alloc or length_error from an absurd
            // size is not caught here and fails the test.
            ++refused;
        }
    }
    // The floor is 5 percent of the rounds, kept low because a byte changed inside a string's text
    // can still decode.
    EXPECT_GT(refused, 1000) << "damage should mostly be noticed";
}

TEST(ValueJsonTest, JsonEscapesTextAndWritesNonFiniteNumbersAsNull) {
    Value v = Value::Map({{"t", Value::Str("a\"b\\c\n\x01")},
                          {"n", Value::List({Value::Float(std::nan("")), Value::Float(1.5), Value::Int(-3)})},
                          {"b", Value::Bool(true)},
                          {"z", Value()}});
    EXPECT_EQ(v.ToJson(), "{\"t\":\"a\\\"b\\\\c\\n\\u0001\",\"n\":[null,1.5,-3],\"b\":true,\"z\":null}");
}

TEST(ValueMapTest, SetReplacesInPlaceAndFindMisses) {
    Value m = Value::Map();
    m.Set("a", Value::Int(1));
    m.Set("b", Value::Int(2));
    // The second "a" keeps its place ahead of "b", so the JSON shows both the new value and the
    // old order.
    m.Set("a", Value::Int(3));
    EXPECT_EQ(m.ToJson(), "{\"a\":3,\"b\":2}");
    EXPECT_EQ(m.Find("c"), nullptr);
    // Looking up a key in something that is not a map gives null, not an exception, so callers can
    // test the result directly.
    EXPECT_EQ(Value::Int(1).Find("a"), nullptr);
}

}  // namespace

namespace {

TEST(ValueJsonTest, TextThatIsNotUtf8BecomesReplacementCharactersAndTheRestIsKept) {
    // Each byte that is not part of a well-formed character gets its own replacement: the
    // three-byte surrogate yields three marks, the two-byte cut sequence two. Valid characters
    // pass through unescaped, while 0x7f is escaped like the control bytes.
    struct Case {
        const char* what;
        std::string text;
        std::string json;
    } cases[] = {
        {"plain", "wait 1", "\"wait 1\""},
        {"a stray byte", "wa\xffit", "\"wa\\ufffdit\""},
        {"well-formed characters", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\x88",
         "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\x88\""},
        {"a cut sequence", "\xe2\x82", "\"\\ufffd\\ufffd\""},
        {"an overlong slash", "\xc0\xaf", "\"\\ufffd\\ufffd\""},
        {"a surrogate", "\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"control bytes", std::string("a\x01\x7f", 3), "\"a\\u0001\\u007f\""},
    };
    for (const Case& c : cases) {
        std::string out;
        platform::JsonQuote(out, c.text);
        EXPECT_EQ(out, c.json) << c.what;
    }
}

}  // namespace
