/*
 * Builds JSON as plain text: the methods append to one string per object or array, and Text() in
 * the header adds the brackets. Keys and string values go through JsonString, which escapes or
 * replaces whatever JSON cannot hold as it stands. Key and Next place the separating commas, so
 * each adding method calls one of them before it appends its value.
 */
#include "cli/JsonWriter.h"

namespace kt {

namespace {

// The length of the UTF-8 sequence at text[i], or 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as none; this also keeps the loop below
    // inside the text.
    if (i + length > text.size()) {
        return 0;
    }
    // Keeps the payload bits of the lead byte: for length 3 the mask is 0x7F >> 3 = 0x0F, so 0xE2
    // gives 2.
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past U+10FFFF. C0 80 decodes to 0, below the
    // minimum 0x80, and is refused.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

std::string JsonString(std::string_view utf8) {
    static const char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else if (c < 0x80) {
                    out += static_cast<char>(c);
                } else if (const std::size_t n = Utf8SequenceLength(utf8, i); n > 0) {
                    out.append(utf8.substr(i, n));
                    // The whole sequence is consumed here, so continue has to skip the ++i below.
                    i += n;
                    continue;
                } else {
                    // Only one byte is consumed, so a broken sequence gives one U+FFFD for each
                    // byte that starts no valid sequence.
                    out += "\\ufffd";
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

void JsonObject::Key(std::string_view key) {
    if (!fields_.empty()) {
        fields_ += ',';
    }
    fields_ += JsonString(key);
    fields_ += ':';
}

JsonObject& JsonObject::Add(std::string_view key, std::string_view utf8) {
    Key(key);
    fields_ += JsonString(utf8);
    return *this;
}

JsonObject& JsonObject::Add(std::string_view key, std::int64_t number) {
    Key(key);
    fields_ += std::to_string(number);
    return *this;
}

// A bare char pointer would convert to bool sooner than to string_view; the const char* overload
// in the header keeps literals away from here.
JsonObject& JsonObject::Add(std::string_view key, bool value) {
    Key(key);
    fields_ += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::AddNull(std::string_view key) {
    Key(key);
    fields_ += "null";
    return *this;
}

JsonObject& JsonObject::AddRaw(std::string_view key, std::string_view json) {
    Key(key);
    fields_ += json;
    return *this;
}

// Empty text means no item yet. This holds because a string item adds at least its quotes and
// AddRaw is given a complete value.
void JsonArray::Next() {
    if (!items_.empty()) {
        items_ += ',';
    }
}

JsonArray& JsonArray::Add(std::string_view utf8) {
    Next();
    items_ += JsonString(utf8);
    return *this;
}

JsonArray& JsonArray::Add(std::int64_t number) {
    Next();
    items_ += std::to_string(number);
    return *this;
}

JsonArray& JsonArray::AddRaw(std::string_view json) {
    Next();
    items_ += json;
    return *this;
}

}  // namespace kt
