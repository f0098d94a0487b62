#include "paramfile/RowRef.h"

#include <charconv>

namespace kt {

std::optional<std::size_t> Views::SourcePosition(const RowRef& ref) const {
    const Row* row = Find(ref);
    if (row == nullptr) {
        return std::nullopt;
    }
    if (ref.View == ViewKind::List) {
        return IndexOf(ref);
    }
    if (row->SubItems.size() < 3) {
        return std::nullopt;
    }
    const Text& text = row->SubItems[2];
    std::size_t pos = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), pos);
    if (ec != std::errc() || end != text.data() + text.size() || pos >= List.Count()) {
        return std::nullopt;
    }
    return pos;
}

}  // namespace kt
