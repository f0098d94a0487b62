#include "tools/NewColourElement.h"

#include <string>
#include <vector>

#include "platform/Ttunit.h"

namespace kt {

namespace {
// Group header rows start at row 10 at the earliest; the rows above them are the model's
// fixed head, which a colour element must not split.
constexpr std::size_t kFirstSearchedRow = 10;
}  // namespace

std::optional<ColourElementKind> ColourElementKindForTag(int tag) {
    switch (tag) {
        case kColorShapeTag:
            return ColourElementKind{"ColorShape", " color=\"0\""};
        case kColorTag:
            return ColourElementKind{"Color", ""};
        case kTextureShapeTag:
            return ColourElementKind{"TextureShape", " texture=\"0\""};
        case kTextureTag:
            return ColourElementKind{"Texture", ""};
        default:
            return std::nullopt;
    }
}

Text ColourElementSource(const ColourElementKind& kind) {
    const Text& n = kind.Name;
    return "<" + n + " edit=\"yes\" group=\"0\"" + kind.ExtraAttributes + ">" + n + "</" + n + ">";
}

Text FirstFreeColourIndex(const RowTable& list) {
    const Text attribute = "color=\"";
    std::vector<bool> used;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const std::string_view source = list.GetRowSource(i);
        for (std::size_t at = source.find(attribute); at != std::string_view::npos;
             at = source.find(attribute, at + 1)) {
            const std::size_t start = at + attribute.size();
            const std::size_t end = source.find('"', start);
            const std::string_view digits =
                source.substr(start, end == std::string_view::npos ? 0 : end - start);
            // An index beyond any table's size cannot keep a smaller one from being free.
            if (digits.empty() || digits.size() > 4 ||
                digits.find_first_not_of("0123456789") != std::string_view::npos) {
                continue;
            }
            const std::size_t index = std::stoul(Text(digits));
            if (index >= used.size()) {
                used.resize(index + 1, false);
            }
            used[index] = true;
        }
    }
    std::size_t free = 0;
    while (free < used.size() && used[free]) {
        ++free;
    }
    return std::to_string(free);
}

std::size_t ColourElementPosition(const RowTable& list) {
    for (std::size_t q = kFirstSearchedRow; q < list.Count(); ++q) {
        if (Pos("-", list.At(q).Caption) > 0) {
            return q;
        }
    }
    // No header from row 10 on: the last row of a loaded table is the root's closing row, so
    // inserting before it keeps the element inside the root.
    return list.Empty() ? 0 : list.Count() - 1;
}

std::optional<std::size_t> AddColourElement(RowTable& list, int tag, MessageSink& sink) {
    std::optional<ColourElementKind> kind = ColourElementKindForTag(tag);
    if (!kind) {
        return std::nullopt;
    }
    if (tag == kColorShapeTag) {
        kind->ExtraAttributes = " color=\"" + FirstFreeColourIndex(list) + "\"";
    }
    const std::size_t q = ColourElementPosition(list);
    const Text source = ColourElementSource(*kind);
    const std::optional<std::size_t> inserted =
        list.InsertRow(sink, q, kind->Name, kind->Name, source);
    if (!inserted) {
        return std::nullopt;
    }
    Row& row = list.At(*inserted);
    row.SetMark("new");
    row.Checked = true;
    return inserted;
}

}  // namespace kt
