// Design files (".yag"): the version-5 layout this program writes and the older layout it reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "design/design_record.h"

namespace quelmar {

inline constexpr std::string_view kDesignFileHeader = "QZ9LUM QUELMAR 5.0 FILE";
// A design file is a few kilobytes; a larger file than this is not read at all.
inline constexpr std::uintmax_t kMaxDesignFileBytes = 1 << 20;

enum class DesignFileStatus {
    Loaded,
    CannotOpen,     // missing, unreadable, or larger than kMaxDesignFileBytes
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

// The first field of the design that a file cannot hold, because it is not a finite number
// ("the spacing of element 3", "the frequency"); nothing when every number can be written.
std::optional<std::string> nonFiniteField(const DesignRecord& design);

// The version-5 text of a design; NonFiniteNumber when a number in it is not finite.
std::string designFileText(const DesignRecord& design);
// Writes the design's file whole (file_io's writer); false on failure, also when a number in it
// is not finite, and the file on disk then stays as it was.
bool writeDesignFile(const std::string& path, const DesignRecord& design);

}  // namespace quelmar
