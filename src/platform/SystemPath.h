#pragma once
// Path texts where they meet the system. Inside the program a path is a byte string: on POSIX
// systems the name's own bytes, on Windows UTF-8. Every path that reaches the system goes
// through SystemPath, so that on Windows it reaches the wide-character calls whole: the narrow
// ones read the bytes in the local code page, which breaks names such as "Größe.xml".

#include <filesystem>
#include <string>
#include <string_view>

namespace kt {

// The system's path for a path text.
std::filesystem::path SystemPath(const std::string& path);

// The path text of a path the system gave (the inverse of SystemPath).
std::string PathText(const std::filesystem::path& path);

#ifdef _WIN32
// A path text as UTF-16. Bytes that are no UTF-8 are read as Windows-1252, the program's own
// texts, so that no text becomes an unknown name.
std::wstring WideFromUtf8(std::string_view text);
// UTF-16 from the system as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);
#endif

}  // namespace kt
