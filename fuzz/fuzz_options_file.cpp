// Any bytes given to the options reader: no crash, and the options it gives write back stably
// (reading the written text and writing it again gives the same bytes).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "design/program_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quelmar;
    std::string text(reinterpret_cast<const char*>(data), size);
    ProgramOptions options = parseOptionsFile(text);
    std::string written = optionsFileText(options);
    if (optionsFileText(parseOptionsFile(written)) != written) std::abort();
    return 0;
}
