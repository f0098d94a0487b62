#include "platform/Messages.h"

#include <array>

namespace kt {

namespace {

// German texts are Windows-1252: "\xE4" ä, "\xF6" ö, "\xFC" ü, "\xDF" ß, "\xC4" Ä, "\xD6" Ö,
// "\xDC" Ü. A hex escape is ended by a string break where a letter follows.
constexpr std::array<MessageText, static_cast<std::size_t>(Msg::Count)> kMessages{{
    // Files
    {Msg::FileIsFolder, "Datei kann nicht gelesen werden (ein Ordner): %1",
     "The file cannot be read (it is a folder): %1"},
    {Msg::FileNotPlain, "Datei kann nicht gelesen werden (keine gew\xF6hnliche Datei): %1",
     "The file cannot be read (it is no plain file): %1"},
    {Msg::FileCannotOpen,
     "Datei kann nicht ge\xF6"
     "ffnet werden: %1%2",
     "The file cannot be opened: %1%2"},
    {Msg::FileReadError, "Lesefehler in %1", "Read error in %1"},
    {Msg::FileUtf16,
     "Die Datei ist in UTF-16 geschrieben und wird nicht ge\xF6"
     "ffnet: gespeichert w\xE4re sie nicht mehr lesbar.",
     "The file is written in UTF-16 and is not opened: saved, it would no longer be readable."},
    {Msg::FileTextAfterEof,
     "Die Datei enth\xE4lt in Zeile %1 nach einem Zeichen 26 (Strg+Z) weiteren Text und wird "
     "nicht ge\xF6"
     "ffnet: beim Speichern ginge alles nach diesem Zeichen verloren.",
     "The file holds more text after a character 26 (Ctrl+Z) in line %1 and is not opened: "
     "saving it would lose everything after that character."},
    {Msg::FileLoneCr,
     "Die Datei enth\xE4lt in Zeile %1 ein CR, das Text trennt, ohne dass ein LF folgt "
     "(Zeilenenden eines alten Mac), und wird nicht ge\xF6"
     "ffnet: der Editor l\xE4se die Zeilen als eine. Zuerst die Zeilenenden umwandeln (etwa "
     "mit mac2unix).",
     "The file holds a CR in line %1 that separates text without an LF after it (old Mac line "
     "ends) and is not opened: the editor would read the lines as one. Convert the line ends "
     "first (for example with mac2unix)."},
    {Msg::IniCannotWrite, "In %1 kann nicht geschrieben werden", "%1 cannot be written"},
    {Msg::UnknownError, "Unbekannter Fehler", "Unknown error"},
    {Msg::SmokeGroup, "Rauch", "Smoke"},
    {Msg::HelpOverflow,
     "Help \xFC"
     "berlauf",
     "Help overflow"},
    // Reader
    {Msg::ReaderTagError, "TAG Error in Line %1 %2",
     "Tag error in line %1, a \"<\" without \">\" or the reverse: %2"},
    {Msg::ReaderNesting, "Gruppenkennzeichen Aufl\xF6sung fehlerhaft %1 %2",
     "The closing tag %2 does not close the open element %1"},
    {Msg::ReaderUnclosed, "Gruppenende fehlt irgendwo! Rest Ebene:%1 %2",
     "A group end is missing! Elements still open at the end of the file: %1 %2"},
    {Msg::ReaderTooManyLines,
     "Die Datei hat mehr als %1 Zeilen und wird nicht ge\xF6"
     "ffnet.",
     "The file has more than %1 lines and is not opened."},
    {Msg::ReaderLineTooLong,
     "Zeile %1: zu lang (%2 Zeichen, h\xF6"
     "chstens %3); die Datei wird nicht ge\xF6"
     "ffnet.",
     "Line %1: too long (%2 characters, at most %3); the file is not opened."},
    {Msg::ReaderLineRefused,
     "Zeile %1: %2; die Datei wird nicht ge\xF6"
     "ffnet.",
     "Line %1: %2; the file is not opened."},
    {Msg::TableFull, "Die Tabelle ist voll: mehr als %1 Zeilen sind nicht m\xF6glich.",
     "The table is full: more than %1 rows are not possible."},
    {Msg::FileTooManyRows,
     "Die Datei braucht mehr als %1 Zeilen und wird nicht ge\xF6"
     "ffnet (sie k\xF6nnte sonst nur unvollst\xE4ndig gespeichert werden).",
     "The file needs more than %1 rows and is not opened (it could otherwise be saved only in "
     "part)."},
    // Window and table texts
    {Msg::SearchPrompt, "neuer Suchbegriff", "new search string"},
    {Msg::SearchStop, "suchen aus", "stop searching"},
    {Msg::NoFilterActive, "keinen Filter aktiv", "no filter active"},
    {Msg::FirstGroup, "Visuelle Darstellung", "visual appearance"},
    {Msg::ReportNewElements, "Neue Elemente hinzugef\xFCgt (rot)", "new elements were added (red)"},
    {Msg::ReportOrderChanged, "Elementreihenfolge ge\xE4ndert (gr\xFCn)",
     "elementorder changed (green)"},
    {Msg::CaptionValueN, "Wert%1", "value%1"},
    {Msg::CaptionX, "X-Wert (<>)", "X-value (<>)"},
    {Msg::CaptionY, "Y-Wert (^)", "Y-value (^)"},
    {Msg::CaptionZ, "Z-Wert (v)", "Z-value (v)"},
    {Msg::CaptionTitle, "Anzeige", "Title"},
    {Msg::CaptionFile, "Datei", "File"},
    {Msg::TipNewElement,
     "Aus der Dokumentation hinzugef\xFCgt und noch nicht \xFC"
     "bernommen: im Expertenmodus den Schreibschutz aufheben, dann einen Wert eingeben.",
     "Added from the documentation and not yet accepted: lift the write protection in expert "
     "mode, then enter a value."},
    {Msg::TipWriteProtected,
     "Schreibgesch\xFCtzt: der Schreibschutz l\xE4sst sich nur im Expertenmodus aufheben.",
     "Write-protected: the write protection can only be lifted in expert mode."},
    {Msg::MisfitWholeValue, "Der Wert %1", "The value %1"},
    {Msg::MisfitPartOf, "Teil %1 (%2) von %3", "Part %1 (%2) of %3"},
    {Msg::MisfitOnePart, "Der Wert %1 hat %2 Teil, das Format %3 verlangt %4",
     "The value %1 has %2 part, the format %3 asks for %4"},
    {Msg::MisfitParts, "Der Wert %1 hat %2 Teile, das Format %3 verlangt %4",
     "The value %1 has %2 parts, the format %3 asks for %4"},
    {Msg::MisfitNotDecimal,
     "%1 ist keine Dezimalzahl (Format %2: Ziffern, ein \".\", \"-\" nur vorn)",
     "%1 is not a decimal number (format %2: digits, one \".\", \"-\" only first)"},
    {Msg::MisfitNotInteger, "%1 ist keine ganze Zahl (Format %2: Ziffern, \"-\" nur vorn)",
     "%1 is not an integer (format %2: digits, \"-\" only first)"},
    {Msg::MisfitEmpty, "Der Wert ist leer, das Format %1 verlangt Zahlen",
     "The value is empty, the format %1 asks for numbers"},
    // The problem list and its button
    {Msg::ListClose,
     "Schlie\xDF"
     "en",
     "Close"},
    {Msg::TipProblems, "Meldungen zur Datei zeigen (%1)", "Show the messages about the file (%1)"},
    // Dialogs
    {Msg::ButtonYes, "Ja", "Yes"},
    {Msg::ButtonNo, "Nein", "No"},
    {Msg::ButtonSave, "Speichern", "Save"},
    {Msg::ButtonDiscard, "Verwerfen", "Discard"},
    {Msg::ButtonCancel, "Abbrechen", "Cancel"},
    {Msg::ButtonOverwrite,
     "\xDC"
     "berschreiben",
     "Overwrite"},
    {Msg::ButtonReload, "Neu laden", "Reload"},
    {Msg::ButtonShow, "Zeigen", "Show"},
    {Msg::ListLine, "Zeile", "Line"},
    {Msg::ListMessage, "Meldung", "Message"},
    {Msg::ListHint, "Doppelklick auf eine Meldung w\xE4hlt ihre Zeile in der Tabelle.",
     "Double-click a message to select its row in the table."},
    {Msg::TipEditFile, "Datei direkt bearbeiten", "Edit the file directly"},
    {Msg::TipRecentFiles,
     "Gedr\xFC"
     "ckt halten oder rechte Maustaste: zuletzt ge\xF6"
     "ffnete Dateien",
     "Hold or right-click: recently opened files"},
    {Msg::StatusHide, "Ausblenden", "Hide"},
    {Msg::ImageFormat, "Das Bildformat \"%1\" wird nicht unterst\xFCtzt (%2); m\xF6glich sind: %3",
     "The picture format \"%1\" is not supported (%2); possible are: %3"},
    {Msg::ImageNotWritten, "Das Bild kann nicht geschrieben werden: %1 (%2)",
     "The picture cannot be written: %1 (%2)"},
    {Msg::ImageIsFolder, "ein Ordner", "a folder"},
    {Msg::ImageNoFolder, "der Ordner fehlt", "the folder is missing"},
    {Msg::FileNotFound, "Datei nicht gefunden: %1", "File not found: %1"},
    {Msg::NoDisplay,
     "kovan-tavi: kein Bildschirm f\xFCr das Fenster (DISPLAY ist leer); die Befehle ohne "
     "Fenster zeigt --help",
     "kovan-tavi: no display for the window (DISPLAY is empty); --help shows the commands "
     "without a window"},
    {Msg::DiskChangedOverwrite,
     "\"%1\" wurde von einem anderen Programm ge\xE4ndert, seit es ge\xF6"
     "ffnet oder gespeichert wurde. Mit dieser Fassung \xFC"
     "berschreiben?",
     "\"%1\" was changed by another program after it was opened or saved. Overwrite it with "
     "this version?"},
    // Batch command line
    {Msg::UsageProblem, "kovan-tavi: %1 (siehe --help)", "kovan-tavi: %1 (see --help)"},
    {Msg::UsageUnknownOption, "unbekannte Option %1", "unknown option %1"},
    {Msg::UsageUnknownWord, "%1 ist weder eine Datei noch ein Befehl",
     "%1 is neither a file nor a command"},
    {Msg::UsageArgumentCount, "falsche Zahl von Argumenten f\xFCr %1",
     "wrong number of arguments for %1"},
    {Msg::UsageAssignment, "NAME=WERT erwartet f\xFCr --set, nicht \"%1\"",
     "NAME=VALUE expected for --set, not \"%1\""},
    {Msg::UsageTwoValues, "zwei Werte f\xFCr %1 (\"%2\" und \"%3\")",
     "two values for %1 (\"%2\" and \"%3\")"},
    {Msg::UsageTooMany, "zu viele Argumente", "too many arguments"},
    {Msg::UsageFormat, "unbekanntes Format \"%1\" (m\xF6glich: %2)",
     "unknown format \"%1\" (possible: %2)"},
    {Msg::UsageIgnoreKind, "unbekannte Art \"%1\" f\xFCr --ignore (m\xF6glich: %2)",
     "unknown kind \"%1\" for --ignore (possible: %2)"},
    {Msg::UsageNeedsValue, "%1 braucht einen Wert", "%1 needs a value"},
    {Msg::NoDocumentation,
     "Keine Dokumentation (developer.tex, developer_e.tex oder help.txt) in %1; ohne sie wird "
     "nichts gepr\xFC"
     "ft",
     "No documentation (developer.tex, developer_e.tex or help.txt) in %1; nothing is checked "
     "without it"},
    {Msg::DocumentationUnusable,
     "Die Dokumentation %1 beschreibt kein Element; ohne sie wird nichts gepr\xFC"
     "ft",
     "The documentation %1 describes no element; nothing is checked without it"},
    {Msg::SymlinkSkipped,
     "%1: ein verkn\xFCpfter Ordner, er wird nicht gepr\xFC"
     "ft",
     "%1: a linked folder, it is not checked"},
    {Msg::NotOpened,
     "Der Editor \xF6"
     "ffnet diese Datei nicht: %1",
     "The editor does not open this file: %1"},
    {Msg::NoRootElement, "Die Datei hat kein Wurzelelement (etwa <project>)",
     "The file has no root element (such as <project>)"},
    // Model check findings
    {Msg::CheckTag, "Tag-Fehler, ein \"<\" ohne \">\" oder umgekehrt: %1",
     "Tag error, a \"<\" without \">\" or the reverse: %1"},
    {Msg::CheckNesting,
     "Das schlie\xDF"
     "ende Tag %1 schlie\xDFt nicht das offene Element %2",
     "The closing tag %1 does not close the open element %2"},
    {Msg::CheckUnclosed, "Am Dateiende sind noch Elemente offen: %1",
     "Elements still open at the end of the file: %1"},
    {Msg::CheckClosingTag,
     "Das schlie\xDF"
     "ende Tag %1 passt nicht zum \xF6"
     "ffnenden Tag %2",
     "The closing tag %1 does not match the opening tag %2"},
    {Msg::CheckUnknownElement, "Das Element %1 ist nicht dokumentiert",
     "The element %1 is not documented"},
    {Msg::CheckDuplicateElement, "Das Element %1 steht mehrfach in %2 (zuerst in Zeile %3)",
     "The element %1 occurs again in %2 (first in line %3)"},
    {Msg::CheckMissingElement, "Das dokumentierte Element %1 fehlt (der Editor f\xFCgt es rot ein)",
     "The documented element %1 is missing (the editor adds it in red)"},
    // --get, --set
    {Msg::ValueNoElement, "Die Zeile ist kein Element der Datei (%1)",
     "The row is no element of the file (%1)"},
    {Msg::ValueNotUtf8, "Der Wert ist kein UTF-8-Text", "The value is no UTF-8 text"},
    {Msg::ValueNotStorable,
     "Der Wert enth\xE4lt Zeichen, die die Datei (Windows-1252) nicht speichern kann:",
     "The value holds characters that the file (Windows-1252) cannot store:"},
    {Msg::ValueEmpty, "Ein leerer Wert wird nicht gespeichert (wie im Editor)",
     "An empty value is not stored (as in the editor)"},
    {Msg::ValueLineBreak, "Ein Wert mit Zeilenumbruch wird hier nicht gespeichert",
     "A value with a line break is not stored here"},
    {Msg::ValueAngleBrackets,
     "Ein Wert mit \"<\" oder \">\" wird nicht gespeichert: der Leser n\xE4hme sie f\xFCr Tags",
     "A value with \"<\" or \">\" is not stored: the reader would take them for tags"},
    {Msg::ValueWriteProtected,
     "Das Element %1 ist schreibgesch\xFCtzt (nicht edit=\"yes\"); --expert \xE4ndert es "
     "trotzdem",
     "The element %1 is write-protected (not edit=\"yes\"); --expert changes it anyway"},
    {Msg::ValueNoValue,
     "Das Element %1 hat keinen Wert zwischen seinen Tags, der sich \xE4ndern lie\xDF"
     "e",
     "The element %1 has no value between its tags to change"},
    {Msg::ValueMisfitForce, "%1; --force speichert ihn trotzdem", "%1; --force stores it anyway"},
    {Msg::ValueChangesReading,
     "Der neue Wert w\xFCrde \xE4ndern, wie die Datei gelesen oder geschrieben wird",
     "The new value would change how the file is read or written"},
    {Msg::ValueNotStored, "Der Wert lie\xDF sich nicht speichern", "The value could not be stored"},
    {Msg::ValueTwice, "Zwei Werte f\xFCr ein Element (auch als %1 genannt)",
     "Two values for one element (also named as %1)"},
    {Msg::WriteKeepsFile,
     "Die Datei bleibt, wie sie ist: --set \xE4ndert nur die Bytes der Werte, aber diese Datei "
     "k\xE4me beim Schreiben nicht Byte f\xFCr Byte zur\xFC"
     "ck: %1",
     "The file is left as it is: --set changes only the bytes of the values, but this file "
     "would not be written back byte for byte: %1"},
    {Msg::WriteByte26,
     "sie enth\xE4lt ein Byte 26 (Dateiende-Zeichen), an dem der Leser aufh\xF6rt; was folgt, "
     "ginge verloren",
     "it holds a byte 26 (end-of-file mark), where the reader stops; what follows would be "
     "lost"},
    {Msg::WriteLoneCr, "sie enth\xE4lt ein CR, das keine Zeile beendet; der Leser l\xE4sst es weg",
     "it holds a CR that ends no line; the reader drops it"},
    {Msg::WriteLfAlone,
     "ihre Zeilen enden mit LF allein, der Editor schreibt CR LF; zuerst die Zeilenenden "
     "umwandeln (etwa mit unix2dos)",
     "its lines end in LF alone, the editor writes CR LF; convert the line ends first (for "
     "example with unix2dos)"},
    {Msg::WriteNoLastLineEnd,
     "ihre letzte Zeile hat kein Zeilenende, der Editor schreibt CR LF dahinter",
     "its last line has no line end, the editor writes CR LF behind it"},
    {Msg::WriteRewrites,
     "beim Schreiben \xE4nderten sich weitere Zeilen (ein filter-Element, eine alte "
     "faces-Liste oder ein Revisionsstempel, die das Speichern umschreibt)",
     "a write would change other lines too (a filter element, an old faces list or a "
     "revision stamp, which saving rewrites)"},
    {Msg::DescribeUnknown, "Die Dokumentation beschreibt kein Element %1",
     "The documentation describes no element %1"},
    // --diff
    {Msg::DiffNoBackup, "keine Sicherungskopie im Ordner backup",
     "no backup copy in the backup folder"},
    {Msg::DiffComparedWith, "verglichen mit", "compared with"},
    {Msg::DiffLine, "Zeile", "line"},
}};

}  // namespace

std::span<const MessageText> AllMessages() {
    return kMessages;
}

Text FillPlaceholders(std::string_view pattern, std::span<const std::string_view> args) {
    Text out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                out.append(args[n]);
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

Text FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> args) {
    return FillPlaceholders(pattern, std::span<const std::string_view>(args.begin(), args.size()));
}

namespace {

const char* PatternOf(Language language, Msg id) {
    const MessageText& m = kMessages[static_cast<std::size_t>(id)];
    return language == Language::German ? m.German : m.English;
}

}  // namespace

Text Say(Language language, Msg id, std::initializer_list<std::string_view> args) {
    return FillPlaceholders(PatternOf(language, id), args);
}

Text SayWith(Language language, Msg id, const std::vector<Text>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    return FillPlaceholders(PatternOf(language, id), std::span<const std::string_view>(views));
}

}  // namespace kt
