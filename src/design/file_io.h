// Whole-file reads and writes. A write never leaves a half-written file behind: the text goes
// into a new file beside the target, which then replaces the target in one rename.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quelmar {

std::optional<std::string> readWholeFile(const std::string& path);

// False when the target cannot be written: its folder is missing or not writable, the target is
// marked read-only (even for a user whose rights would let him write it), or the write fails.
// The target keeps its old contents in every failure.
bool writeFileAtomically(const std::string& path, std::string_view contents);

bool fileExists(const std::string& path);
// The folder of the running executable, with a trailing '/'.
std::string executableDirectory();
bool removeFile(const std::string& path);

}  // namespace quelmar
