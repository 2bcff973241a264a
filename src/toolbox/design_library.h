// File > New From > Library: the designs shipped with the program, one design file each in the
// folder "designs" beside the help text. A design's name is its file's name without ".yag" (no
// blanks); what it is, its title; where it comes from and its published figures, its comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelmar {

inline constexpr std::string_view kLibraryFolderName = "designs";

struct LibraryEntry {
    std::string name;   // "nbs688-2.2wl"
    std::string title;  // the design's title, in the file's encoding
    std::string path;   // the design file
};

// The library's folder in the folder of the shared files (with a trailing '/').
std::string libraryFolder(const std::string& sharedFilesDir);

// The designs of the folder, by name; a file that is not a readable design file, or whose name
// holds a blank, is left out. None when the folder is missing.
std::vector<LibraryEntry> libraryEntries(const std::string& folder);

// The entry of that name; nothing when there is none.
std::optional<LibraryEntry> libraryEntryNamed(const std::vector<LibraryEntry>& entries,
                                              std::string_view name);

}  // namespace quelmar
