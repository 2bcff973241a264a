// Any bytes given to the design-file reader: no crash, and what it reads writes back stably
// (reading the written text and writing it again gives the same bytes).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "design/design_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quelmar;
    std::string text(reinterpret_cast<const char*>(data), size);
    DesignFileResult first = parseDesignFile(text, startUpDesign(), "fuzz.yag");
    if (first.status != DesignFileStatus::Loaded) return 0;
    std::string written = designFileText(first.design);
    DesignFileResult second = parseDesignFile(written, startUpDesign(), "fuzz.yag");
    if (second.status != DesignFileStatus::Loaded) std::abort();
    if (designFileText(second.design) != written) std::abort();
    return 0;
}
