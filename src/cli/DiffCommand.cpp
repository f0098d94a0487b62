#include "cli/DiffCommand.h"

#include <exception>
#include <optional>

#include "cli/BatchMode.h"
#include "platform/Utf8.h"
#include "tools/BackupFiles.h"
#include "tools/ModelCompare.h"

namespace kt {

namespace {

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

std::string LineText(const ElementDifference& d, bool germanUi) {
    const std::string line = germanUi ? "Zeile " : "line ";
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
    if (!d.First) {
        return "+ " + Subject(d) + ": " + Shown(d.Second);
    }
    if (!d.Second) {
        return "- " + Subject(d) + ": " + Shown(d.First);
    }
    return "~ " + Subject(d) + ": " + Shown(d.First) + " -> " + Shown(d.Second);
}

// JSON string literal of UTF-8 text.
std::string Json(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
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
                if (static_cast<unsigned char>(c) < 0x20) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\u00";
                    out += hex[(c >> 4) & 0xF];
                    out += hex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string JsonValue(const std::optional<Text>& value) {
    return value ? Json(Utf8FromWin1252(*value)) : "null";
}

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

std::string JsonDifference(const ElementDifference& d) {
    std::string out =
        "{\"kind\":" + Json(KindName(d.Kind)) + ",\"path\":" + Json(Utf8FromWin1252(d.Address));
    if (d.Kind == DifferenceKind::Attribute) {
        out += ",\"attribute\":" + Json(d.Attribute);
    }
    if (d.Kind != DifferenceKind::Moved) {
        out += ",\"first\":" + JsonValue(d.First) + ",\"second\":" + JsonValue(d.Second);
    }
    out += ",\"firstLine\":" + (d.FirstLine ? std::to_string(d.FirstLine) : "null");
    out += ",\"secondLine\":" + (d.SecondLine ? std::to_string(d.SecondLine) : "null");
    return out + "}";
}

}  // namespace

int DiffCommand(const std::string& first, const std::string& second, const DiffOptions& options,
                bool germanUi, std::ostream& out, std::ostream& err) {
    std::string secondPath = second;
    if (second == kNewestBackupWord) {
        const std::vector<BackupFile> backups = BackupsOf(first);
        if (backups.empty()) {
            err << "kovan-tavi: " << first << ": "
                << (germanUi ? "keine Sicherungskopie im Ordner backup"
                             : "no backup copy in the backup folder")
                << '\n';
            return 3;
        }
        secondPath = backups.front().Path;
    }
    ModelRows models[2];
    const std::string* paths[2] = {&first, &secondPath};
    for (int i = 0; i < 2; ++i) {
        try {
            models[i] = ReadModelForComparison(*paths[i], germanUi);
        } catch (const std::exception& e) {
            err << "kovan-tavi: " << *paths[i] << ": " << Utf8FromWin1252(e.what()) << '\n';
            return 3;
        }
    }
    const std::vector<ElementDifference> differences =
        CompareModels(models[0], models[1], CompareOptions{options.Order});
    if (options.Json) {
        out << "{\"first\":" << Json(first) << ",\"second\":" << Json(secondPath)
            << ",\"equal\":" << (differences.empty() ? "true" : "false") << ",\"differences\":[";
        for (std::size_t i = 0; i < differences.size(); ++i) {
            out << (i ? "," : "") << JsonDifference(differences[i]);
        }
        out << "]}\n";
    } else {
        if (secondPath != second) {
            err << "kovan-tavi: " << (germanUi ? "verglichen mit " : "compared with ") << secondPath
                << '\n';
        }
        for (const ElementDifference& d : differences) {
            out << LineText(d, germanUi) << '\n';
        }
    }
    return differences.empty() ? 0 : 1;
}

}  // namespace kt
