// libFuzzer target: arbitrary bytes through documentation loader, reader, normalisation, new
// elements, editor, write-back, filter, search and writer (see CorePipelineCheck.h for the
// input layout and the checks). A failed check aborts, so libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "CorePipelineCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kt::check::PipelineOutcome outcome =
        kt::check::CheckCorePipeline(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!outcome.Finding.empty()) {
        std::fprintf(stderr, "core pipeline check failed: %s\n", outcome.Finding.c_str());
        std::abort();
    }
    return 0;
}
