#pragma once
// Tells German in a text meant to be English.

#include <algorithm>
#include <regex>
#include <string>

namespace kt::test {

// True when text holds a common German word, or a byte above ASCII other than the ellipsis
// (Windows-1252 0x85), the only one English texts use.
inline bool LooksGerman(const std::string& text) {
    static const std::regex kGerman(
        "\\b(der|die|das|und|nicht|ist|wird|Datei|Zeile|Fehler|Wert|Element|fehlt|kein|keine|"
        "mit|f\\xFCr|Ordner|Tabelle|gefunden|gespeichert|Gruppe|Speichern|Sie|Ja|Nein)\\b");
    return std::regex_search(text, kGerman) || std::any_of(text.begin(), text.end(), [](char c) {
               return static_cast<unsigned char>(c) >= 0x80 && c != '\x85';
           });
}

}  // namespace kt::test
