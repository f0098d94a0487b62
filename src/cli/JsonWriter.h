#pragma once
// A small JSON writer for the machine-readable output of the batch commands. Values are built
// as text: an object or array is complete when Text() is called, and can be nested in another
// with AddRaw. Strings are taken as UTF-8; bytes that are no UTF-8 become U+FFFD, so the
// output is always valid JSON.

#include <cstdint>
#include <string>
#include <string_view>

namespace kt {

// A JSON string literal (with its quotes) for UTF-8 text.
std::string JsonString(std::string_view utf8);

// A JSON object, fields in the order they were added.
class JsonObject {
  public:
    JsonObject& Add(std::string_view key, std::string_view utf8);
    JsonObject& Add(std::string_view key, const char* utf8) {
        return Add(key, std::string_view(utf8));
    }
    JsonObject& Add(std::string_view key, std::int64_t number);
    JsonObject& Add(std::string_view key, bool value);
    JsonObject& AddNull(std::string_view key);
    // json must be one complete JSON value (an object's or array's Text()).
    JsonObject& AddRaw(std::string_view key, std::string_view json);
    // "{...}", on one line.
    std::string Text() const { return "{" + fields_ + "}"; }

  private:
    void Key(std::string_view key);
    std::string fields_;
};

// A JSON array, items in the order they were added.
class JsonArray {
  public:
    JsonArray& Add(std::string_view utf8);
    JsonArray& Add(std::int64_t number);
    // json must be one complete JSON value.
    JsonArray& AddRaw(std::string_view json);
    bool Empty() const { return items_.empty(); }
    // "[...]", on one line.
    std::string Text() const { return "[" + items_ + "]"; }

  private:
    void Next();
    std::string items_;
};

}  // namespace kt
