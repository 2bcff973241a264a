// Design files (".yag"): the version-5 layout this program writes and the older layout it reads.
#pragma once

#include <string>
#include <string_view>

#include "design/design_record.h"

namespace quelmar {

inline constexpr std::string_view kDesignFileHeader = "QZ9LUM QUELMAR 5.0 FILE";

enum class DesignFileStatus {
    Loaded,
    CannotOpen,     // missing or unreadable
    NotDesignFile,  // the header does not begin with "QZ9LUM"
    ReadError,      // damaged: a field missing, not a number, or out of range
};

struct DesignFileResult {
    DesignFileStatus status = DesignFileStatus::CannotOpen;
    DesignRecord design;  // the whole new design; only meaningful when Loaded
};

// Reads a design file's text on top of the current design: the fields a file does not hold
// keep or take their load values, everything else comes from the file. The current design is
// never touched; the caller replaces it only when the whole file was read.
DesignFileResult parseDesignFile(std::string_view text, const DesignRecord& current,
                                 const std::string& path);
DesignFileResult loadDesignFile(const std::string& path, const DesignRecord& current);

// The version-5 text of a design.
std::string designFileText(const DesignRecord& design);
// Writes the design beside the target and renames it over the target; false on failure.
bool writeDesignFile(const std::string& path, const DesignRecord& design);

}  // namespace quelmar
