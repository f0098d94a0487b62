#pragma once
// Tells German in a text meant to be English.

#include <regex>
#include <string>

namespace kt::test {

// True when text (Windows-1252) holds a common German word or an umlaut or sharp s.
inline bool LooksGerman(const std::string& text) {
    static const std::regex kGerman(
        "\\b(der|die|das|und|nicht|ist|wird|Datei|Zeile|Fehler|Wert|Element|fehlt|kein|keine|"
        "mit|f\\xFCr|Ordner|Tabelle|gefunden|gespeichert|Gruppe|Speichern|Sie|Ja|Nein)\\b");
    return std::regex_search(text, kGerman) ||
           text.find_first_of("\xC4\xD6\xDC\xDF\xE4\xF6\xFC") != std::string::npos;
}

}  // namespace kt::test
