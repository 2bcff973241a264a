// Any bytes given to the recent-files reader: no crash, at most six full paths without repeats
// or control characters, and the list it gives writes back and reads again unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "design/recent_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quelmar;
    auto paths = parseRecentFiles(std::string_view(reinterpret_cast<const char*>(data), size));
    if (paths.size() > kMaxRecentFiles) std::abort();
    for (size_t i = 0; i < paths.size(); ++i) {
        const auto& path = paths[i];
        if (path.empty() || path[0] != '/') std::abort();
        if (std::any_of(path.begin(), path.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
            std::abort();
        }
        if (std::count(paths.begin(), paths.end(), path) != 1) std::abort();
        recentFileCaption(i, path);
    }
    if (parseRecentFiles(recentFilesText(paths)) != paths) std::abort();
    return 0;
}
