#pragma once
// Generated inputs of the benchmarks: a developer documentation of exactly 700 catalogue
// entries (16 "\paragraph" groups behind a first group, 684 element entries) and a parameter
// file whose elements are mostly documented, stand in shuffled order and form the usual
// shapes: the declaration, the root, group elements with children, one-line values, a few
// multi-line values, face blocks, a colour/texture run and empty elements.
//
// The realistic file reads into 658 rows; its 17 group headers and 24 new elements make 699.
// The full file reads into exactly 701 rows, so the header and new-element steps find the
// table full. The same seed gives the same bytes on every run.

#include <string>
#include <vector>

#include "platform/MessageSink.h"

namespace kt::bench {

enum class ParamFileKind { Realistic, Full };

// The documentation in LaTeX form ("developer.tex"), CR LF line ends, Windows-1252.
Text GenerateDocumentation();

// The parameter file, CR LF line ends, Windows-1252.
Text GenerateParameterFile(ParamFileKind kind);

// Rows the reader makes of GenerateParameterFile(kind).
std::size_t ExpectedReadRows(ParamFileKind kind);

// A term that the search finds in about a fifth of the rows, and the title of a group.
inline constexpr const char* kSearchTerm = "rotor";
inline constexpr const char* kGroupTitle = "Heckrotor";

// Writes developer.tex, params.xml (realistic) and params-full.xml into folder (made when
// missing) and returns the folder with a trailing "/".
std::string WriteBenchInputs(const std::string& folder);

}  // namespace kt::bench
