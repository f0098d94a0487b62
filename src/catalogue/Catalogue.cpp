#include "catalogue/Catalogue.h"

#include "platform/LineReader.h"
#include "platform/Messages.h"
#include "platform/Ttunit.h"

namespace kt {

namespace {

constexpr std::uint16_t kMaxEntries = 700;  // one more is stored before the loader gives up

Text FirstFilterItem(Language language) {
    return Say(language, Msg::NoFilterActive);
}

// Title of a "\paragraph{Title}" line: the second "{" field without its last character.
Text HeadingTitle(const Text& line) {
    Text title = FieldOf(line, "{", 2);
    if (!title.empty()) {
        title.pop_back();
    }
    return title;
}

// "\format{...}" taken from its first 50 characters, cut after the first "}"; "" when those
// characters hold no "}" (such a command is then cleaned like any other text).
Text TakeFormatText(Text& line) {
    const std::uint16_t at = Pos("\\format", line);
    if (at == 0) {
        return {};
    }
    Text format = Copy(line, at, 50);
    const std::uint16_t close = Pos("}", format);
    if (close == 0) {
        return {};
    }
    format = Copy(format, 1, close);
    ReplaceFirst(line, format, "");
    return format;
}

// The LaTeX cleaning of one line that is not a heading: braces, umlaut shorthands, \texttt,
// quotes, maths. Sets wordLine and format for a "\word" line.
void CleanLatexLine(Text& line, bool& wordLine, Text& format) {
    wordLine = Contains(line, "\\word");
    format.clear();
    if (wordLine) {
        format = TakeFormatText(line);
        const std::uint16_t lt = Pos("<", line);
        line = Copy(line, lt == 0 ? 1 : lt, 1000);
    }
    ReplaceFirst(line, "} ", "");
    ReplaceAll(line, "}", "");
    ReplaceAll(line, "{", "");

    // Each group of rules below starts with one character: a line without it skips the group
    // (most lines hold no umlaut shorthand, no macro and no formula).
    if (line.find('"') != Text::npos) {
        ReplaceAll(line, "\"s", "\xDF");
        ReplaceAll(line, "\"a", "\xE4");
        ReplaceAll(line, "\"o", "\xF6");
        ReplaceAll(line, "\"u", "\xFC");
        ReplaceAll(line, "\"A", "\xC4");
        ReplaceAll(line, "\"O", "\xD6");
        ReplaceAll(line, "\"U", "\xDC");
    }

    if (line.find('\\') != Text::npos) {
        ReplaceFirst(line, "\\texttt", "");
        ReplaceAll(line, "\\glqq\\", "\"");
        ReplaceAll(line, "\\glqq ", "\"");
        ReplaceAll(line, "\\glqq", "\"");
        ReplaceAll(line, "\\verb", "\"");
    }

    if (line.find('$') != Text::npos || line.find('^') != Text::npos) {
        ReplaceAll(line, "$", "");
        ReplaceAll(line, "^2", "\xB2");
        ReplaceAll(line, "^3", "\xB3");
    }

    if (line == "\\begindescription") {
        line.clear();
    }
}

}  // namespace

Text FirstGroupTitle(Language language) {
    return Say(language, Msg::FirstGroup);
}

std::vector<Text> DesignedFilterBoxItems() {
    return {"keinen Filter   ",
            "Visuelle Darstellung",
            "Allgemeines",
            "Masse, Geometrie etc.",
            "Hauptrotor Einstellungen",
            "Hauptrotor Auftrieb",
            "Hauptrotor Rotorkopf",
            "Bell-Hiller Paddel",
            "Heckrotor",
            "Gyro Einstellungen",
            "3-Achsen Stabillisierungssystem",
            "Antrieb",
            "Servos",
            "Rumpf",
            "Leitwerke",
            "Landegestell",
            "Sound"};
}

DocumentationChoice ChooseDocumentation(const std::string& programFolder, Language language) {
    const std::string german = programFolder + "developer.tex";
    if (language == Language::German && FileExists(german)) {
        return {german, DocumentationMode::Latex};
    }
    const std::string english = programFolder + "developer_e.tex";
    if (FileExists(english)) {
        return {english, DocumentationMode::Latex};
    }
    const std::string plain = programFolder + "help.txt";
    if (FileExists(plain)) {
        return {plain, DocumentationMode::Plain};
    }
    return {};
}

bool LoadDocumentation(const std::string& programFolder, Language language, Catalogue& catalogue,
                       std::vector<Text>& filterBoxItems, MessageSink& sink) {
    const DocumentationChoice choice = ChooseDocumentation(programFolder, language);
    if (choice.Mode == DocumentationMode::None) {
        return false;
    }
    // The whole file is read before anything changes, so an unreadable file leaves the
    // catalogue and the group list as they were.
    const std::vector<Text> lines = ReadTextFileLines(choice.Path);
    LoadDocumentationLines(lines, choice.Mode, language, catalogue, filterBoxItems, sink);
    return true;
}

void LoadDocumentationLines(const std::vector<Text>& lines, DocumentationMode mode,
                            Language language, Catalogue& catalogue,
                            std::vector<Text>& filterBoxItems, MessageSink& sink) {
    if (mode == DocumentationMode::None) {
        return;
    }
    catalogue.DescriptionCount = 0;
    catalogue.GroupStarts.clear();
    filterBoxItems = {FirstFilterItem(language), FirstGroupTitle(language)};
    Text pendingGroup = filterBoxItems[1];
    bool inList = false;

    for (Text line : lines) {
        // The airport list at the end of the documentation describes no model elements.
        if (Contains(line, "\\subsection{Airports}")) {
            break;
        }
        if (Contains(line, "\\begin{description}")) {
            inList = true;
        }
        if (Contains(line, "\\end{description}")) {
            inList = false;
        }
        const bool heading = Contains(line, "\\paragraph");
        if (heading) {
            const Text title = HeadingTitle(line);
            filterBoxItems.push_back(title);
            pendingGroup = title;
            line = "!Gruppe!" + title;
        }
        if (!heading && !inList && !Contains(line, "<")) {
            continue;
        }

        Text format;
        if (mode == DocumentationMode::Latex && !heading) {
            bool wordLine = false;
            CleanLatexLine(line, wordLine, format);
            if (!wordLine) {
                if (!line.empty() && catalogue.DescriptionCount > 0) {
                    catalogue.DescriptionTable[catalogue.DescriptionCount - 1] += " " + Trim(line);
                }
                continue;
            }
        }

        line = Trim(line);
        if (line.empty() || (!StartsWith(line, "<") && !heading)) {
            continue;
        }
        if (!heading) {
            const std::uint16_t gt = Pos(">", line);
            if (gt > 0) {
                line.insert(gt, format);
            }
        }
        const Text entry = Trim(line);
        catalogue.DescriptionTable[catalogue.DescriptionCount] = entry;
        ++catalogue.DescriptionCount;
        if (catalogue.DescriptionCount > kMaxEntries) {
            sink.ShowMessage(Say(language, Msg::HelpOverflow));
            break;
        }

        if (!StartsWith(entry, "!") && !pendingGroup.empty()) {
            catalogue.GroupStarts +=
                LowerAscii(Copy(entry, 1, Pos(">", entry))) + pendingGroup + ";";
            pendingGroup.clear();
        }
    }
}

}  // namespace kt
