#include "tools/ElementAddress.h"

#include <charconv>

#include "platform/Ttunit.h"

namespace kt {

namespace {

std::vector<Text> SplitPath(const Text& path) {
    std::vector<Text> names;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        names.push_back(path.substr(start, slash == Text::npos ? Text::npos : slash - start));
        if (slash == Text::npos) {
            return names;
        }
        start = slash + 1;
    }
}

// The element's names from the root: its ancestors and its own name.
bool EndsWithNames(const FileRow& row, const std::vector<Text>& names, bool fromRoot) {
    const std::size_t depth = row.Ancestors.size() + 1;
    if (names.size() > depth || (fromRoot && names.size() != depth)) {
        return false;
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::size_t at = depth - names.size() + k;  // position among the element's names
        const Text& own = at < row.Ancestors.size() ? row.Ancestors[at] : row.Name;
        if (!EqualsIgnoringAsciiCase(own, names[k])) {
            return false;
        }
    }
    return true;
}

std::optional<std::size_t> RowNumber(const Text& name) {
    if (name.size() < 2 || name[0] != '#') {
        return std::nullopt;
    }
    std::size_t n = 0;
    const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size()) {
        return std::nullopt;
    }
    return n;
}

AddressResult ByRow(const ModelRows& model, std::size_t n) {
    AddressResult result;
    if (n >= model.Shown.size()) {
        return result;
    }
    const ShownRow& shown = model.Shown[n];
    if (shown.File) {
        result.Outcome = AddressOutcome::Found;
        result.Row = *shown.File;
    } else {
        result.Outcome = shown.New ? AddressOutcome::Missing : AddressOutcome::Header;
    }
    return result;
}

}  // namespace

AddressResult FindElement(const ModelRows& model, const Text& name) {
    if (const std::optional<std::size_t> n = RowNumber(name)) {
        return ByRow(model, *n);
    }
    const bool fromRoot = StartsWith(name, "/");
    const std::vector<Text> names = SplitPath(fromRoot ? name.substr(1) : name);
    AddressResult result;
    for (std::size_t i = 0; i < model.File.size(); ++i) {
        if (!model.File[i].Name.empty() && EndsWithNames(model.File[i], names, fromRoot)) {
            result.Candidates.push_back(i);
        }
    }
    if (result.Candidates.size() == 1) {
        result.Outcome = AddressOutcome::Found;
        result.Row = result.Candidates.front();
        result.Candidates.clear();
    } else if (result.Candidates.size() > 1) {
        result.Outcome = AddressOutcome::Ambiguous;
    } else {
        for (const ShownRow& shown : model.Shown) {
            if (shown.New && EqualsIgnoringAsciiCase(shown.Caption, names.back())) {
                result.Outcome = AddressOutcome::Missing;
            }
        }
    }
    return result;
}

Text AddressProblem(const ModelRows& model, const Text& name, const AddressResult& result,
                    bool germanUi) {
    switch (result.Outcome) {
        case AddressOutcome::Found:
            break;
        case AddressOutcome::NotFound:
            return germanUi ? "Kein Element und keine Zeile \"" + name + "\" in der Datei"
                            : "No element or row \"" + name + "\" in the file";
        case AddressOutcome::Missing:
            return germanUi ? "Die Datei hat das Element \"" + name +
                                  "\" nicht; fehlende Elemente f\xFCgt der Editor hinzu (rot)"
                            : "The file lacks the element \"" + name +
                                  "\"; adding missing elements is the editor's job (in red)";
        case AddressOutcome::Header:
            return germanUi ? "Die Zeile " + name +
                                  " ist eine Gruppen\xFC"
                                  "berschrift, kein Element der Datei"
                            : "The row " + name + " is a group header, not an element of the file";
        case AddressOutcome::Ambiguous: {
            Text text = germanUi
                            ? "\"" + name + "\" passt auf " +
                                  DecimalText(static_cast<long long>(result.Candidates.size())) +
                                  " Elemente; gemeint ist eines davon:"
                            : "\"" + name + "\" matches " +
                                  DecimalText(static_cast<long long>(result.Candidates.size())) +
                                  " elements; name one of them:";
            for (std::size_t row : result.Candidates) {
                const FileRow& element = model.File[row];
                text += "\n  " + ElementPath(element);
                if (element.Shown) {
                    text += "  #" + DecimalText(static_cast<long long>(*element.Shown));
                }
                text += germanUi ? "  (Zeile " : "  (line ";
                text += DecimalText(element.Line) + ")";
            }
            return text;
        }
    }
    return {};
}

}  // namespace kt
