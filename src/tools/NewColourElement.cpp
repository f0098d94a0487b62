#include "tools/NewColourElement.h"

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
    const std::optional<ColourElementKind> kind = ColourElementKindForTag(tag);
    if (!kind) {
        return std::nullopt;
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
