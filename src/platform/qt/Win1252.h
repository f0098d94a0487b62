#pragma once
// Windows-1252 bytes <-> QString, at the edge between the core and the widgets.

#include <QString>
#include <optional>
#include <string>

namespace kt {

// Decodes Windows-1252 bytes (undefined bytes map to the C1 control of the same value).
QString ToQString(const std::string& bytes);

// Encodes text as Windows-1252; none when a character has no Windows-1252 form.
std::optional<std::string> FromQString(const QString& text);

// Encodes text as Windows-1252, replacing what cannot be encoded by "?" (for paths and labels).
std::string FromQStringLossy(const QString& text);

// The characters of text that Windows-1252 cannot hold, each once, in order.
QString UnencodableCharacters(const QString& text);

// Each character of text followed by its code point, e.g. "\u4E2D (U+4E2D), \u03A9 (U+03A9)", so
// that a reader can tell them even where the character itself cannot be shown.
QString NamedCharacters(const QString& text);

// File paths: the program's path texts (the file system's bytes; UTF-8 on Windows) <-> QString.
QString PathToQString(const std::string& path);
std::string PathFromQString(const QString& path);

}  // namespace kt
