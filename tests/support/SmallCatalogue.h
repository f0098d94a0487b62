#pragma once
// A small documentation for document tests: two groups, so that a file gets header rows, and
// Inertia, which the test files lack (a red row).

#include <cstdint>
#include <vector>

#include "catalogue/Catalogue.h"

namespace kt::test {

inline Catalogue SmallCatalogue() {
    Catalogue c;
    const std::vector<Text> entries = {"!Gruppe!Visuelle Darstellung",
                                       "<ColorShape>\\format{f,f,f} Farbe",
                                       "<Color>\\format{f,f,f} Farbe",
                                       "!Gruppe!Masse",
                                       "<Mass>\\format{f} Masse",
                                       "<Length>\\format{f} L\xE4nge",
                                       "<Inertia>\\format{f,f,f} Tr\xE4gheit"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        c.DescriptionTable[i] = entries[i];
    }
    c.DescriptionCount = static_cast<std::uint16_t>(entries.size());
    c.GroupStarts = "<colorshape>Visuelle Darstellung;<mass>Masse;";
    return c;
}

}  // namespace kt::test
