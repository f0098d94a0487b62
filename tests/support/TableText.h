#pragma once
// A table as text lines for comparisons in tests: "caption|value|mark|check|source" per row.

#include <vector>

#include "paramfile/RowTable.h"

namespace kt::test {

inline std::vector<Text> TableLines(const RowTable& t) {
    std::vector<Text> out;
    for (std::size_t i = 0; i < t.Count(); ++i) {
        const Row& r = t.At(i);
        out.push_back(r.Caption + "|" + r.Value() + "|" + r.Mark() + "|" + (r.Checked ? "1" : "0") +
                      "|" + Text(t.GetRowSource(i)));
    }
    return out;
}

}  // namespace kt::test
