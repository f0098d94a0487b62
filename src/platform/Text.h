#pragma once
// The program's text type.

#include <string>

namespace kt {

// Single-byte Windows-1252 text; positions in the text rules are 1-based.
using Text = std::string;

}  // namespace kt
