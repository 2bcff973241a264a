// The message texts that commands of several kinds show.
#pragma once

#include <string>

namespace quelmar {

// The program's name (the title of a message box without one) and its caption.
inline constexpr const char* kProgramName = "Quelmar";
inline constexpr const char* kProgramCaption = "Quelmar V5.2";

// A command that needs at least two elements.
inline constexpr const char* kInsufficientData = "Insufficient Data";
// A file that is not a design file.
inline constexpr const char* kNotDesignFile = "Not a QUELMAR file try again. ";
// A design file that could not be written.
inline constexpr const char* kFileNotSaved = " *** ERROR FILE NOT SAVED ";

// The questions before unsaved changes are lost.
inline constexpr const char* kNewQuestion =
    "Data not saved, Do you really want to start a new design?";
inline constexpr const char* kOpenQuestion =
    "Data not saved, Do you really want to open another design?";

// A design whose pattern has no main beam.
inline constexpr const char* kNoClassicPattern =
    "The design radiates nothing forwards, so its pattern cannot be calculated.";

// The message for a file (a deck, an export, a CSV file) that could not be written.
std::string cannotWriteFileMessage(const std::string& path);

}  // namespace quelmar
