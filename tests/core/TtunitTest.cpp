/*
 * Checks the text helpers whose character positions count from 1 and have to fit into 16 bits.
 * Pos, ReplaceFirst and FieldOf raise an error when a position goes beyond 65535 instead of
 * wrapping round. An empty search text or separator matches nothing, and case folding touches
 * ASCII letters only.
 */
#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "platform/Ttunit.h"

using namespace kt;

TEST(Ttunit, RepeatText) {
    EXPECT_EQ(RepeatText("---", 0), "");
    EXPECT_EQ(RepeatText("---", 3), "---------");
}

struct FieldCase {
    const char* text;
    const char* sep;
    int n;
    const char* expected;
};

// Fields count from 1, and field 0 or one past the last is empty, just like a field between two
// adjacent separators. With an empty separator the whole text is field 1.
TEST(Ttunit, FieldOfCases) {
    const FieldCase cases[] = {
        {"a,b,,c", ",", 1, "a"},   {"a,b,,c", ",", 2, "b"}, {"a,b,,c", ",", 3, ""},
        {"a,b,,c", ",", 4, "c"},   {"a,b,,c", ",", 5, ""},  {"abc", ",", 0, ""},
        {"abc", ",", 1, "abc"},    {"abc", ",", 2, ""},     {",x", ",", 1, ""},
        {"x,", ",", 2, ""},        {"a;b", ";", 2, "b"},    {"a;b", ";", 3, ""},
        {"a;;b", ";", 2, ""},      {"a;;b", ";", 3, "b"},   {"abc", "", 1, "abc"},
        {"abc", "", 2, ""},        {"", ",", 1, ""},        {"a<>b<>c", "<>", 2, "b"},
        {"a<>b<>c", "<>", 3, "c"},
    };
    for (const FieldCase& c : cases) {
        EXPECT_EQ(FieldOf(c.text, c.sep, static_cast<std::uint16_t>(c.n)), c.expected)
            << c.text << " sep " << c.sep << " n " << c.n;
    }
}

TEST(Ttunit, ReplaceFirstSpanAll) {
    Text t = "x.y.z";
    ReplaceFirst(t, ".", "");
    EXPECT_EQ(t, "xy.z");
    ReplaceFirst(t, "", "q");
    EXPECT_EQ(t, "xy.z");

    Text path = "C:\\x\\y";
    ReplaceAll(path, "\\", "/");
    EXPECT_EQ(path, "C:/x/y");
    Text slash = "a/b";
    // The replacement itself contains "/". The search goes on behind the inserted text, otherwise
    // this call would never end.
    ReplaceAll(slash, "/", "\\/");
    EXPECT_EQ(slash, "a\\/b");
    Text aaa = "aaa";
    // Matches do not overlap: the first two letters become "b", and the single "a" left over is no
    // match.
    ReplaceAll(aaa, "aa", "b");
    EXPECT_EQ(aaa, "ba");
    Text same = "abc";
    ReplaceAll(same, "", "x");
    EXPECT_EQ(same, "abc");
    Text del = "a-b-c";
    ReplaceAll(del, "-", "");
    EXPECT_EQ(del, "abc");

    Text span = "abcdef";
    ReplaceSpan(span, 3, 2, "XY");  // insert before character 3
    EXPECT_EQ(span, "abXYcdef");
    // Both ends are counted in, so characters 1 to 6 of "abXYcdef" go and "ef" remains. In the
    // call above the end lies before the start, which makes the span empty.
    ReplaceSpan(span, 1, 6, "");
    EXPECT_EQ(span, "ef");
}

TEST(Ttunit, PositionsBeyond16BitsRaiseRangeError) {
    // The "<" stands at position 70001, beyond the 65535 that 16 bits can hold.
    const Text longText = std::string(70000, 'a') + "<";
    EXPECT_THROW(Pos("<", longText), RangeError);
    Text t = longText;
    EXPECT_THROW(ReplaceFirst(t, "<", ">"), RangeError);
    EXPECT_EQ(t, longText);  // unchanged when the operation is abandoned
    // The length of the text alone is no error; only the position found counts.
    EXPECT_EQ(Pos("a", longText), 1);
}

TEST(Ttunit, FieldOfSumOfPositionsOverflows) {
    // Two separators each found within 16 bits, but their positions add up beyond 65535.
    const Text text = std::string(40000, 'a') + "," + std::string(40000, 'b') + ",c";
    // Each comma is found at 40001 of the text searched, and together that makes 80002.
    EXPECT_THROW(FieldOf(text, ",", 3), OverflowError);
}

TEST(Ttunit, TrimAndCase) {
    EXPECT_EQ(Trim("\t x y \r\n"), "x y");
    EXPECT_EQ(LowerAscii("AbC\xC4"), "abc\xC4");  // only ASCII letters fold
    EXPECT_EQ(UpperAscii("abc\xE4"), "ABC\xE4");
    EXPECT_TRUE(EqualsIgnoringAsciiCase("<ColorShape>", "<colorSHAPE>"));
    EXPECT_TRUE(EqualsIgnoringAsciiCase("", ""));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC4x", "\xE4x"));  // only ASCII letters fold
    // These pairs differ by 32, just as capital and small letters do, so folding without a check
    // of the letter range would make them equal.
    EXPECT_FALSE(EqualsIgnoringAsciiCase("@[", "`{"));        // neighbours of the letters do not
    EXPECT_FALSE(EqualsIgnoringAsciiCase("mass", "masse"));
}
