/*
 * Compares two model files and prints their differences as text lines or as one JSON document.
 * DiffCommand settles the second path, reads both models, has them compared and passes each
 * difference to LineText or JsonDifference. Both models are read before anything goes to out, so a
 * failed read leaves it empty. Model texts are held in Windows-1252 and converted to UTF-8 for
 * printing. The result is 0 for no differences, 1 for some, and 3 when a model or backup cannot be
 * had.
 */
#include "cli/DiffCommand.h"

#include <cstdint>
#include <exception>
#include <optional>

#include "cli/BatchMode.h"
#include "cli/JsonWriter.h"
#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/Utf8.h"
#include "tools/BackupFiles.h"
#include "tools/ModelCompare.h"

namespace kt {

namespace {

// A missing value and an empty one look the same here, so LineText must show by its mark which
// side lacks the value.
std::string Shown(const std::optional<Text>& value) {
    return Utf8FromWin1252(EscapeField(value.value_or(Text())));
}

std::string Subject(const ElementDifference& d) {
    std::string subject = Utf8FromWin1252(d.Address);
    if (d.Kind == DifferenceKind::Attribute) {
        subject += "@" + d.Attribute;
    }
    return subject;
}

// The mark at the start tells the case: ">" moved, "-" only in the first model, "+" only in the
// second, "~" changed.
std::string LineText(const ElementDifference& d, Language language) {
    const std::string line = Utf8FromWin1252(Say(language, Msg::DiffLine)) + " ";
    switch (d.Kind) {
        case DifferenceKind::Moved:
            return "> " + Subject(d) + ": " + line + std::to_string(d.FirstLine) + " -> " + line +
                   std::to_string(d.SecondLine);
        case DifferenceKind::OnlyFirst:
            return "- " + Subject(d) + ": " + Shown(d.First);
        case DifferenceKind::OnlySecond:
            return "+ " + Subject(d) + ": " + Shown(d.Second);
        case DifferenceKind::Value:
        case DifferenceKind::Attribute:
            break;
    }
    // Reached for values and attributes only. An attribute that one side lacks is shown as added
    // or removed, not as changed from or to an empty text.
    if (!d.First) {
        return "+ " + Subject(d) + ": " + Shown(d.Second);
    }
    if (!d.Second) {
        return "- " + Subject(d) + ": " + Shown(d.First);
    }
    return "~ " + Subject(d) + ": " + Shown(d.First) + " -> " + Shown(d.Second);
}

// The value as JSON: its UTF-8 text, or null for a side that lacks it.
void AddValue(JsonObject& object, std::string_view key, const std::optional<Text>& value) {
    if (value) {
        object.Add(key, Utf8FromWin1252(*value));
    } else {
        object.AddNull(key);
    }
}

void AddLine(JsonObject& object, std::string_view key, std::uint32_t line) {
    if (line != 0) {
        object.Add(key, static_cast<std::int64_t>(line));
    } else {
        object.AddNull(key);
    }
}

// These words are part of the JSON output, so scripts that read it depend on their spelling.
const char* KindName(DifferenceKind kind) {
    switch (kind) {
        case DifferenceKind::Value:
            return "value";
        case DifferenceKind::OnlyFirst:
            return "only-first";
        case DifferenceKind::OnlySecond:
            return "only-second";
        case DifferenceKind::Attribute:
            return "attribute";
        case DifferenceKind::Moved:
            return "moved";
    }
    return "";
}

// Values are given without the escaping of the text form, and null stays distinct from an empty
// string. A moved element carries only its two lines, no values.
std::string JsonDifference(const ElementDifference& d) {
    JsonObject object;
    object.Add("kind", KindName(d.Kind)).Add("path", Utf8FromWin1252(d.Address));
    if (d.Kind == DifferenceKind::Attribute) {
        object.Add("attribute", d.Attribute);
    }
    if (d.Kind != DifferenceKind::Moved) {
        AddValue(object, "first", d.First);
        AddValue(object, "second", d.Second);
    }
    AddLine(object, "firstLine", d.FirstLine);
    AddLine(object, "secondLine", d.SecondLine);
    return object.Text();
}

}  // namespace

int DiffCommand(const std::string& first, const std::string& second, const DiffOptions& options,
                Language language, std::ostream& out, std::ostream& err) {
    std::string secondPath = second;
    // The word is compared before any file is looked for, so a file of exactly that name needs
    // another spelling, such as one with its folder.
    if (second == kNewestBackupWord) {
        const std::vector<BackupFile> backups = BackupsOf(first);
        if (backups.empty()) {
            err << "kovan-tavi: " << first << ": "
                << Utf8FromWin1252(Say(language, Msg::DiffNoBackup)) << '\n';
            return 3;
        }
        // Relies on BackupsOf listing the newest backup first.
        secondPath = backups.front().Path;
    }
    ModelRows models[2];
    const std::string* paths[2] = {&first, &secondPath};
    for (int i = 0; i < 2; ++i) {
        // Each file has its own try, so that the message names the one that failed; after a
        // failure of the first, the second is not read.
        try {
            models[i] = ReadModelForComparison(*paths[i], language);
        } catch (const std::exception& e) {
            err << "kovan-tavi: " << *paths[i] << ": " << Utf8FromWin1252(ErrorText(e, language))
                << '\n';
            return 3;
        }
    }
    const std::vector<ElementDifference> differences =
        CompareModels(models[0], models[1], CompareOptions{options.Order});
    if (options.Json) {
        JsonArray list;
        for (const ElementDifference& d : differences) {
            list.AddRaw(JsonDifference(d));
        }
        JsonObject document;
        document.Add("first", first).Add("second", secondPath).Add("equal", differences.empty());
        // The list is already JSON text and is inserted raw; as a string it would be quoted.
        document.AddRaw("differences", list.Text());
        out << document.Text() << '\n';
    } else {
        // The paths differ only when a backup was chosen. The note goes to err so that out holds
        // nothing but differences; the JSON form names the path under "second".
        if (secondPath != second) {
            err << "kovan-tavi: " << Utf8FromWin1252(Say(language, Msg::DiffComparedWith)) << ' '
                << secondPath << '\n';
        }
        for (const ElementDifference& d : differences) {
            out << LineText(d, language) << '\n';
        }
    }
    return differences.empty() ? 0 : 1;
}

}  // namespace kt
