// The JSON writer: escaping, invalid UTF-8, nesting.

#include <gtest/gtest.h>

#include "cli/JsonWriter.h"

namespace kt {
namespace {

TEST(JsonWriterTest, StringsAreEscapedAndAlwaysValidUtf8) {
    struct Case {
        std::string In;
        std::string Out;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\r\nnext\tx", "\"line\\r\\nnext\\tx\""},
        {std::string("\x01\x1a\x7f", 3), "\"\\u0001\\u001a\\u007f\""},
        {"J\xC3\xBCrgen \xE2\x82\xAC", "\"J\xC3\xBCrgen \xE2\x82\xAC\""},  // UTF-8 kept
        {"J\xFCrgen", "\"J\\ufffdrgen\""},                                 // Windows-1252 byte
        {"\xC3", "\"\\ufffd\""},                                           // cut sequence
        {"\xC0\xAF", "\"\\ufffd\\ufffd\""},                                // overlong
        {"\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},                     // surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JsonString(c.In), c.Out) << c.In;
    }
}

TEST(JsonWriterTest, ObjectsAndArraysNest) {
    JsonArray values;
    // The argument type decides the form: text gets quotes, an int64_t does not, hence ["0.4",2].
    values.Add("0.4").Add(std::int64_t{2});
    JsonObject o;
    o.Add("path", "a.xml").Add("line", std::int64_t{18}).Add("strict", false).AddNull("row");
    // AddRaw inserts its text without quotes or escaping, so the caller must pass finished JSON,
    // here the text of the array. Members keep the order in which they were added.
    o.AddRaw("values", values.Text());
    EXPECT_EQ(o.Text(),
              "{\"path\":\"a.xml\",\"line\":18,\"strict\":false,\"row\":null,"
              "\"values\":[\"0.4\",2]}");
    EXPECT_EQ(JsonObject().Text(), "{}");
    EXPECT_TRUE(JsonArray().Empty());
}

}  // namespace
}  // namespace kt
