/*
 * Holds the program's user-visible texts in German and English and turns a message id plus
 * arguments into a finished text. The table is constant and is the only thing the functions share,
 * so a result depends on nothing but the arguments of the call. A caller hands over a language, an
 * id and its arguments; the id picks a table entry by position, the language picks one of its two
 * patterns, and the numbered placeholders in that pattern are then replaced in one pass. Because
 * the position decides, the entries must stand in the order of the Msg values.
 */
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
    // Saving
    {Msg::SaveFailed, "Datei konnte nicht gespeichert werden: %1",
     "The file could not be saved: %1"},
    {Msg::SavePreviousUnchanged, "Die bisherige Datei ist unver\xE4ndert.",
     "The previous file is unchanged."},
    {Msg::SaveChangedMeanwhile,
     "Ein anderes Programm hat die Datei ge\xE4ndert, nachdem sie gelesen wurde.",
     "Another program changed the file after it was read."},
    {Msg::SaveNoBackupAnyway,
     "Es konnte keine Sicherungskopie angelegt werden (%1); trotzdem speichern?",
     "No backup copy could be made (%1); save anyway?"},
    {Msg::BackupUnknownReason, "unbekannter Grund", "unknown reason"},
    {Msg::BackupFileInTheWay, "eine Datei namens backup steht an der Stelle des Ordners",
     "a file named backup stands where the folder should be"},
    {Msg::BackupNoFolder, "der Ordner backup kann nicht angelegt werden: %1",
     "the folder backup cannot be made: %1"},
    {Msg::BackupCopyFailed, "die Kopie ist misslungen", "the copy failed"},
    {Msg::BackupCopyFailedBecause, "die Kopie ist misslungen: %1", "the copy failed: %1"},
    {Msg::BackupNameTooLong, "der Name der Sicherungskopie w\xE4re zu lang",
     "the name of the backup copy would be too long"},
    {Msg::BackupNamesTaken, "alle Namen f\xFCr diese Uhrzeit sind vergeben",
     "every name for this time of day is taken"},
    {Msg::ProblemNotWritable, "Die Datei ist schreibgesch\xFCtzt.", "The file is write-protected."},
    {Msg::ProblemNoPermission, "Keine Berechtigung, in diesem Ordner zu schreiben.",
     "No permission to write to this folder."},
    {Msg::ProblemDiskFull, "Auf dem Datentr\xE4ger ist kein Platz mehr.",
     "There is no room left on the disk."},
    {Msg::ProblemNameTooLong, "Der Dateiname ist zu lang.", "The file name is too long."},
    {Msg::ProblemNotRegularFile, "Das Ziel ist keine gew\xF6hnliche Datei.",
     "The target is not a regular file."},
    {Msg::ProblemIsFolder, "Das Ziel ist ein Ordner.", "The target is a folder."},
    {Msg::ProblemAppendOnly,
     "Die Datei nimmt nur Anh\xE4nge an (Attribut \"a\", chattr +a) und kann nicht neu "
     "geschrieben werden.",
     "The file only takes appends (attribute \"a\", chattr +a) and cannot be rewritten."},
    {Msg::ProblemLocked,
     "Ein anderes Programm speichert die Datei gerade (es h\xE4lt ihre Sperre); bitte "
     "sp\xE4ter noch einmal versuchen.",
     "Another program is saving the file just now (it holds the file's lock); please try "
     "again later."},
    {Msg::FacesConverted, "faces werden konvertiert!", "faces are converted!"},
    {Msg::FacesNotConverted,
     "faces werden nicht konvertiert: mit den Face-Elementen h\xE4tte die Datei mehr als 701 "
     "Zeilen und lie\xDF"
     "e sich nicht mehr \xF6"
     "ffnen. Die faces-Liste wird unver\xE4ndert gespeichert.",
     "faces are not converted: with the Face elements the file would have more than 701 rows "
     "and could not be opened again. The faces list is saved unchanged."},
    {Msg::InterruptedSaveQuestion,
     "Ein fr\xFCheres Speichern von \"%1\" wurde unterbrochen; die Datei ist vielleicht "
     "unvollst\xE4ndig. Der vorige Inhalt liegt in %2. Den vorigen Inhalt zur\xFC"
     "ckholen?",
     "An earlier save of \"%1\" was interrupted; the file may be incomplete. The previous "
     "content is kept in %2. Put the previous content back?"},
    {Msg::InterruptedSaveKept,
     "Ein fr\xFCheres Speichern wurde unterbrochen; die Datei bleibt, wie sie ist, und ihr "
     "voriger Inhalt liegt in %1",
     "An earlier save was interrupted; the file is left as it is and its previous content is "
     "kept in %1"},
    {Msg::SaveEndMarkDropped,
     "Das Dateiende-Zeichen (Byte 26) am Ende der Datei wurde nicht mit gespeichert; das Modell "
     "braucht es nicht.",
     "The end-of-file mark (byte 26) at the end of the file was not saved again; the model does "
     "not need it."},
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
    {Msg::SearchQuestion, "Nach \"%1\" suchen", "search for \"%1\""},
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
    {Msg::TableValueHeader, "Wert", "Value"},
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
    {Msg::ValueLineTooLong,
     "Der Wert wird nicht gespeichert: seine Zeile w\xE4re l\xE4nger, als eine Zeile sein kann "
     "(hinter dem ersten Tag liest der Editor h\xF6"
     "chstens %1 Zeichen).",
     "The value is not stored: its line would be longer than a line can be (the editor reads "
     "at most %1 characters behind the first tag)."},
    {Msg::ValueOldNotFound, "Old Value:%1 nicht in %2 gefunden!", "Old value:%1 not found in %2!"},
    {Msg::PasteNoFit,
     "\"%1\" passt nicht in dieses Feld und wurde nicht eingef\xFCgt: es nimmt nur %2.",
     "\"%1\" does not fit this field and was not pasted: it takes only %2."},
    {Msg::PasteTakesCharacters, "%1 Zeichen", "%1 characters"},
    {Msg::PasteTakesWholeNumbers, "ganze Zahlen", "whole numbers"},
    {Msg::PasteTakesNumbers, "Zahlen", "numbers"},
    {Msg::CharactersNotStorable,
     "Diese Zeichen k\xF6nnen in der Datei (Windows-1252) nicht gespeichert werden: %1\r\nDer "
     "Wert wurde nicht \xFC"
     "bernommen.",
     "These characters cannot be saved in the file (Windows-1252): %1\r\nThe value was not "
     "taken over."},
    // Buttons, history and status
    {Msg::TipNewElementButton, "neues Textur oder Color Element", "new texture or color element"},
    {Msg::TipExpert,
     "Expertenmodus Ein- Ausschalten. Nur in diesem Modus kann man den Schreibschutz der "
     "Elemente \xE4ndern.",
     "turn on/off expert mode. Writeprotection only can be changed in expert mode!"},
    {Msg::TipModellEdit, "Material Dateien bearbeiten", "edit material files"},
    {Msg::CaptionFolder, "Ordner", "Folder"},
    {Msg::TipOpen,
     "Datei \xF6"
     "ffnen",
     "Open file"},
    {Msg::TipSave, "Speichern", "Save"},
    {Msg::TipLanguage, "Sprache Deutsch/Englisch", "Language German/English"},
    {Msg::TipCompare, "Vergleichen\x85", "Compare\x85"},
    {Msg::SaveAsCommand, "Speichern unter \x85", "Save as \x85"},
    {Msg::SaveAsTip, "Speichern unter \x85 (Strg+Umschalt+S)", "Save as \x85 (Ctrl+Shift+S)"},
    {Msg::SaveAsTitle, "Speichern unter", "Save as"},
    {Msg::NoRecentFiles,
     "Keine zuletzt ge\xF6"
     "ffneten Dateien",
     "No recently opened files"},
    {Msg::RecentFileGone,
     "Die Datei \"%1\" gibt es nicht mehr. Sie wird aus der Liste der zuletzt ge\xF6"
     "ffneten Dateien genommen.",
     "The file \"%1\" no longer exists. It is taken off the list of recently opened files."},
    {Msg::KeyCtrl, "Strg", "Ctrl"},
    {Msg::KeyShift, "Umschalt", "Shift"},
    {Msg::HistoryUndo,
     "R\xFC"
     "ckg\xE4ngig",
     "Undo"},
    {Msg::HistoryRedo, "Wiederherstellen", "Redo"},
    {Msg::HistoryValue, "Wert von %1", "value of %1"},
    {Msg::HistoryWriteProtection, "Schreibschutz von %1", "write protection of %1"},
    {Msg::HistoryNewElement, "neues Element %1", "new element %1"},
    {Msg::DiskReloaded, "\"%1\" wurde von einem anderen Programm ge\xE4ndert und neu geladen.",
     "\"%1\" was changed by another program and has been reloaded."},
    {Msg::DiskChanged,
     "\"%1\" wurde von einem anderen Programm ge\xE4ndert. Neu laden verwirft die \xC4nderungen "
     "hier.",
     "\"%1\" was changed by another program. Reloading drops the changes made here."},
    {Msg::DiskMissing,
     "\"%1\" ist nicht mehr auf dem Datentr\xE4ger; Speichern legt die Datei wieder an.",
     "\"%1\" is no longer on the disk; saving writes it again."},
    {Msg::StepOutsideView, "Die \xC4nderung betrifft \"%1\", das diese Ansicht nicht zeigt.",
     "The change is to \"%1\", which this view does not show."},
    {Msg::NothingStartedFile,
     "Die Datei \"%1\" kann nicht ge\xF6"
     "ffnet werden: kein Programm daf\xFCr gefunden.",
     "The file \"%1\" cannot be opened: no program found for it."},
    {Msg::NothingStartedFolder,
     "Der Ordner \"%1\" kann nicht ge\xF6"
     "ffnet werden: kein Programm daf\xFCr gefunden.",
     "The folder \"%1\" cannot be opened: no program found for it."},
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
    {Msg::MessagesOpening,
     "Meldungen beim \xD6"
     "ffnen von %1",
     "Messages while opening %1"},
    {Msg::MessagesSaving, "Meldungen beim Speichern von %1", "Messages while saving %1"},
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
    {Msg::AskSaveChanges, "Die \xC4nderungen an \"%1\" sind nicht gespeichert. Vorher speichern?",
     "The changes to \"%1\" are not saved. Save them first?"},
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
    {Msg::ConsoleNoWindow,
     "Das Fenster und --screenshot gibt es in diesem Programm nicht; es kennt nur die Befehle "
     "ohne Fenster (--help).",
     "the window and --screenshot are not in this build; it has the commands without a window "
     "only (--help)."},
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
    {Msg::AddressNotFound, "Kein Element und keine Zeile \"%1\" in der Datei",
     "No element or row \"%1\" in the file"},
    {Msg::AddressMissing,
     "Die Datei hat das Element \"%1\" nicht; fehlende Elemente f\xFCgt der Editor hinzu (rot)",
     "The file lacks the element \"%1\"; adding missing elements is the editor's job (in red)"},
    {Msg::AddressHeader,
     "Die Zeile %1 ist eine Gruppen\xFC"
     "berschrift, kein Element der Datei",
     "The row %1 is a group header, not an element of the file"},
    {Msg::AddressAmbiguous, "\"%1\" passt auf %2 Elemente; gemeint ist eines davon:",
     "\"%1\" matches %2 elements; name one of them:"},
    {Msg::AddressLine, "(Zeile %1)", "(line %1)"},
    // Comparing with another version
    {Msg::CompareTitle, "Vergleich", "Compare"},
    {Msg::CompareWithDisk, "Hier: das Dokument. Dort: die Datei auf der Festplatte, %1",
     "Here: the document. There: the file on disk, %1"},
    {Msg::CompareWithBackup, "Hier: das Dokument. Dort: %1, %2",
     "Here: the document. There: %1, %2"},
    {Msg::CompareWithOther, "Hier: das Dokument. Dort: %1", "Here: the document. There: %1"},
    {Msg::CompareElement, "Element", "Name"},
    {Msg::CompareHere, "Hier", "Here"},
    {Msg::CompareThere, "Dort", "There"},
    {Msg::CompareKind, "Art", "Kind"},
    {Msg::CompareOnlyDiffering, "Tabelle auf die abweichenden Zeilen beschr\xE4nken",
     "Limit the table to the differing rows"},
    {Msg::CompareTakeValue,
     "Diesen Wert \xFC"
     "bernehmen",
     "Take this value"},
    {Msg::CompareTakeAll,
     "Alle \xFC"
     "bernehmen",
     "Take all"},
    {Msg::CompareRestore, "Diese Version wiederherstellen", "Restore this version"},
    {Msg::CompareNote,
     "\xDC"
     "bernehmen \xE4ndert das Dokument wie eine Eingabe, jeweils ein Schritt zum R\xFC"
     "ckg\xE4ngigmachen (Strg+Z). Elemente, die es nur hier gibt, werden nie gel\xF6scht.",
     "A take changes the document as typing does, one step to undo (Ctrl+Z) each. Elements "
     "only here are never deleted."},
    {Msg::CompareNoDifferences, "Keine Unterschiede.", "No differences."},
    {Msg::CompareTaken,
     "%1 von %2 \xFC"
     "bernommen.",
     "%1 of %2 taken."},
    {Msg::CompareOthersListed,
     "Die \xFC"
     "brigen zeigt die Liste mit dem Grund, wenn sie gew\xE4hlt sind.",
     "The list shows the others with the reason when selected."},
    {Msg::KindValue, "Wert", "value"},
    {Msg::KindOnlyHere, "nur hier", "only here"},
    {Msg::KindOnlyThere, "nur dort", "only there"},
    {Msg::KindMoved, "verschoben", "moved"},
    {Msg::KindEdit, "Schreibschutz (edit)", "write protection (edit)"},
    {Msg::KindGroup, "Gruppe (group)", "group"},
    {Msg::KindColor, "Farbe (color)", "colour (color)"},
    {Msg::KindTexture, "Textur (texture)", "texture"},
    {Msg::VersionDisk, "Die Datei auf der Festplatte (ungespeicherte \xC4nderungen)",
     "The file on disk (the changes not yet saved)"},
    {Msg::VersionBackup, "Sicherungskopie vom %1, %2 (%3 Bytes)", "Backup of %1, %2 (%3 bytes)"},
    {Msg::VersionOther, "Eine andere Datei \x85", "Another file \x85"},
    {Msg::TakeOnlyHere,
     "Das Element gibt es nur hier; \xDC"
     "bernehmen l\xF6scht nie ein Element.",
     "The element is only here; taking values never deletes an element."},
    {Msg::TakeNotInTable,
     "Die Tabelle hat keine Zeile f\xFCr dieses Element; es l\xE4sst sich im Texteditor "
     "(Strg+E) einf\xFCgen.",
     "The table has no row for this element; add it in the text editor (Ctrl+E)."},
    {Msg::TakeWriteProtected, "Das Element ist hier schreibgesch\xFCtzt.",
     "The element is write-protected here."},
    {Msg::TakeExpertOnly, "Den Schreibschutz \xE4ndert nur der Expertenmodus.",
     "Only expert mode changes the write protection."},
    {Msg::TakeUnreadable,
     "Die Zeile hat kein \xF6"
     "ffnendes Tag.",
     "The row has no opening tag."},
    // --diff
    {Msg::DiffNoBackup, "keine Sicherungskopie im Ordner backup",
     "no backup copy in the backup folder"},
    {Msg::DiffComparedWith, "verglichen mit", "compared with"},
    {Msg::DiffLine, "Zeile", "line"},
}};

}  // namespace

// Gives a read-only look at the whole table, in table order, for code that needs to go over the
// entries and not just say one of them. The table itself has internal linkage, so a span like this
// is how other code reaches the ids and raw patterns. The patterns come with their placeholders
// still in them: an entry for a read error shows "Read error in %1", not a finished text.
std::span<const MessageText> AllMessages() {
    // The array turns into a span over all Msg::Count elements without copying them. The table has
    // static storage, so the span and the texts it leads to stay valid for as long as the program
    // runs, and a caller may keep it. Since the table is constexpr, it is also ready before any
    // dynamic initialisation, so a call from the constructor of a global object finds it filled.
    return kMessages;
}

// Copies the pattern from left to right and puts args[0] in place of "%1", args[1] in place of
// "%2" and so on up to "%9". The number counts, not the order of appearance, so the two languages
// may use the same arguments in a different order, and one argument may appear twice or not at
// all. An argument that the pattern does not name is dropped without a sign. Arguments go in byte
// for byte, with no conversion, so they have to be in the encoding of the patterns (Windows-1252)
// to read correctly beside them.
Text FillPlaceholders(std::string_view pattern, std::span<const std::string_view> args) {
    // The result is built in a text of its own and the arguments are only read. They may therefore
    // be views of short-lived strings, as long as those strings last until the call returns;
    // nothing in the result points back at them.
    Text out;
    // Only a first estimate that saves most of the regrowing; a longer result still fits, since
    // the text grows as needed. "Read error in %1" reserves 16 characters, and with the argument
    // "model.x" the result has 14 + 7 = 21. The exact length would need a pass over the pattern
    // beforehand.
    out.reserve(pattern.size());
    // The index walks over the pattern alone and never over the inserted arguments. That keeps a
    // "%" in an argument from being taken for a placeholder: with the pattern "%1%2" and the
    // arguments "a%2" and "b" the result is "a%2b", not "abb". Replacing the placeholders one
    // after another in the finished text would not have this property, and file names and values
    // typed by the user may well hold such characters.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The length test has to come before the look at the next character, since operator[] of a
        // string_view does not check its index; a "%" at the very end of the pattern fails here
        // and is copied as it is. Just one digit from 1 to 9 makes a placeholder. "%0" therefore
        // stays plain text, and "%10" means "%1" followed by a "0". There is no escape for a
        // percent sign: in "%%1" the first "%" is copied and the "%1" after it is still replaced.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            // Placeholders count from 1 and the arguments from 0, so "%1" gives '1' - '1' = 0 and
            // "%9" gives 8. The digit was tested just before, so the difference cannot be negative
            // and the cast to an unsigned type cannot wrap to a huge index. It also means that a
            // tenth argument could not be reached by any pattern.
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            // Guards the access to args, which is not checked by the span itself. A placeholder
            // without an argument is no error: it falls through to the plain copy below and stays
            // visible in the text. With the pattern "%1 of %2 taken." and the single argument "3"
            // the result is "3 of %2 taken.", which shows at once which argument the caller left
            // out.
            if (n < args.size()) {
                // An empty argument appends nothing, so the placeholder simply vanishes. Blanks
                // and brackets around an argument are not added here either; they must be in the
                // pattern or in the argument. "The file cannot be opened: %1%2" has nothing
                // between its two placeholders, which is why ThrowNotOpened in LineReader.cpp
                // starts its second argument, the reason, with a blank and an opening bracket.
                out.append(args[n]);
                // Steps over the digit; the loop's own increment then steps on to the character
                // behind it. For "%1%2" the index goes from 0 to 1 here and to 2 in the loop
                // header, right at the next "%". Without this step the digits would be copied as
                // text, and the arguments "a" and "b" would give "a1b2" instead of "ab".
                ++i;
                // Needed so that the copy at the end of the loop body is skipped. The index
                // already stands on the digit at this point, so falling through would append it
                // behind the argument, and "%1" with "a" would become "a1".
                continue;
            }
        }
        // Reached by every ordinary character and also by a "%" that starts no usable placeholder.
        // In the second case only the "%" is copied now; the digit behind it follows in the next
        // round as an ordinary character, so an unfilled "%2" arrives whole. Bytes above 127, such
        // as the umlauts of the German patterns, pass through unchanged: whether char is signed or
        // not, they can equal neither "%" nor a digit.
        out += pattern[i];
    }
    // An empty pattern skips the loop and gives an empty text. A full run: "Part %1 (%2) of %3"
    // with the arguments "2", "x" and "1 x 3" becomes "Part 2 (x) of 1 x 3".
    return out;
}

// The form for a braced list written in the call, such as {"a", "b"}. It does no replacing of its
// own but passes the list on as a span, so that the rules for placeholders exist in one place and
// hold for both forms. The order in the braces sets the numbers: the first element is "%1".
Text FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> args) {
    // The span has to be built explicitly. Passing args on as it is would match this very overload
    // best, and the function would call itself without end. The span only points into the array
    // behind the initializer list; that array lasts until the caller's full expression is done,
    // which is long enough because the result is a text of its own. An empty list gives a span of
    // size 0, and every placeholder then stays in the text.
    return FillPlaceholders(pattern, std::span<const std::string_view>(args.begin(), args.size()));
}

namespace {

// Finds the raw pattern by position, in constant time, without a search and without comparing the
// id stored in the entry. Adding, removing or moving an entry therefore has to be done at the same
// place in Msg and in the table; if the two drift apart, the ids behind that place yield the texts
// of their neighbours. The returned pointer leads to constant text in the table, so there is
// nothing to free and it does not expire.
const char* PatternOf(Language language, Msg id) {
    // Msg::Count is the size of the table, so the valid ids lie below it; Count itself, or a
    // number cast to Msg from outside that range, would read past the end, as operator[] of an
    // array makes no check. The size alone does not show that an entry was forgotten: surplus
    // entries do not compile, but with too few the array is filled up at its end with entries that
    // have no texts. Index 0 yields the FileIsFolder entry, so that id has to have the value 0.
    const MessageText& m = kMessages[static_cast<std::size_t>(id)];
    // German is the one language tested for and anything else gets the English text. A further
    // language would need a new member in MessageText as well as a case here; a new Language value
    // alone would quietly speak English.
    return language == Language::German ? m.German : m.English;
}

}  // namespace

// The usual way to a finished text when the arguments are known where the message is made: look up
// the pattern, then fill it. Say(Language::English, Msg::ReaderNesting, {"<a>", "</b>"}) gives
// "The closing tag </b> does not close the open element <a>", while the German pattern names the
// same two arguments in the opposite order. So the order of the arguments belongs to the message
// id, not to one language, and a change to it has to be made in both patterns and in the callers.
Text Say(Language language, Msg id, std::initializer_list<std::string_view> args) {
    // The arguments must already be texts; a number such as a line or a count has to be turned
    // into characters by the caller. The pattern becomes a string_view here by a search for its
    // closing zero, so a pattern cannot hold a zero byte, whereas an argument carries its own
    // length.
    return FillPlaceholders(PatternOf(language, id), args);
}

// Does the same as Say for arguments that are kept in a vector, where a braced list cannot be
// written because the number of arguments is known only at run time. Since the language comes in
// with the call, an id and its arguments can be stored first and put into words later, in either
// language and more than once; the vector is only read.
Text SayWith(Language language, Msg id, const std::vector<Text>& args) {
    // FillPlaceholders takes views, and a span of Text cannot pass for a span of string_view, so a
    // second vector is built with one view for each argument. The characters are not copied. The
    // views point into args, which outlives this call, and they keep its order, so args[0] remains
    // "%1".
    const std::vector<std::string_view> views(args.begin(), args.end());
    // The views need to live only until the filling is done, and the returned text holds its own
    // characters. For Msg::CompareTaken in English with the arguments "3" and "5" the result is "3
    // of 5 taken."; an empty vector would leave "%1 of %2 taken." as it stands.
    return FillPlaceholders(PatternOf(language, id), std::span<const std::string_view>(views));
}

}  // namespace kt
