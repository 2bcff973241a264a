#include "toolbox/design_library.h"

#include <algorithm>
#include <filesystem>

#include "design/design_file.h"

namespace quelmar {

namespace {

constexpr std::string_view kDesignExtension = ".yag";

}  // namespace

std::string libraryFolder(const std::string& sharedFilesDir) {
    return sharedFilesDir + std::string(kLibraryFolderName) + "/";
}

std::vector<LibraryEntry> libraryEntries(const std::string& folder) {
    std::vector<LibraryEntry> entries;
    std::error_code error;
    std::filesystem::directory_iterator files(folder, error);
    if (error) return entries;
    for (const auto& file : files) {
        const std::string fileName = file.path().filename().string();
        if (fileName.size() <= kDesignExtension.size() || !fileName.ends_with(kDesignExtension) ||
            fileName.find_first_of(" \t") != std::string::npos) {
            continue;
        }
        const std::string path = file.path().string();
        const auto loaded = loadDesignFile(path, DesignRecord{});
        if (loaded.status != DesignFileStatus::Loaded) continue;
        entries.push_back({fileName.substr(0, fileName.size() - kDesignExtension.size()),
                           loaded.design.title, path});
    }
    std::sort(entries.begin(), entries.end(),
              [](const LibraryEntry& a, const LibraryEntry& b) { return a.name < b.name; });
    return entries;
}

std::optional<LibraryEntry> libraryEntryNamed(const std::vector<LibraryEntry>& entries,
                                              std::string_view name) {
    for (const LibraryEntry& entry : entries) {
        if (entry.name == name) return entry;
    }
    return std::nullopt;
}

}  // namespace quelmar
