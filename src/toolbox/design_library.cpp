#include "toolbox/design_library.h"

#include <algorithm>
#include <filesystem>

#include "design/design_file.h"

namespace quelmar {

namespace {

constexpr std::string_view kDesignExtension = ".yag";

// Names in natural order: a run of digits counts as its number, so that "dl6wu-50mhz" comes before
// "dl6wu-144mhz".
bool naturallyBefore(std::string_view a, std::string_view b) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The run of digits at the front of text, without its leading zeros (one zero stays).
    auto number = [&](std::string_view& text) {
        size_t end = 0;
        while (end < text.size() && digit(text[end]))
            ++end;
        std::string_view run = text.substr(0, end);
        text.remove_prefix(end);
        return run.substr(std::min(run.find_first_not_of('0'), run.size() - 1));
    };
    while (!a.empty() && !b.empty()) {
        if (digit(a.front()) && digit(b.front())) {
            const std::string_view x = number(a);
            const std::string_view y = number(b);
            if (x.size() != y.size()) return x.size() < y.size();
            if (x != y) return x < y;
            continue;
        }
        if (a.front() != b.front()) return a.front() < b.front();
        a.remove_prefix(1);
        b.remove_prefix(1);
    }
    return a.size() < b.size();
}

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
    std::sort(entries.begin(), entries.end(), [](const LibraryEntry& a, const LibraryEntry& b) {
        return naturallyBefore(a.name, b.name);
    });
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
