// How texts cross the user-interface seam.
//
// A design's own texts (title, source, comments) are Latin-1 bytes, as its file holds them.
// File paths are the system's bytes (UTF-8). Every text the core hands to the user interface
// (messages, prompts, the main window's texts, the report on the clipboard and the printer) is
// in the system's encoding, so that a path and a design's title can stand in one text; the core
// converts a design's texts where it puts them there, and converts an answer back where it
// becomes a design's text.
#pragma once

#include <string>
#include <string_view>

namespace quelmar {

// A design's text (Latin-1) for the user interface.
std::string shownDesignText(std::string_view latin1);

// An answer from the user interface as a design's text: characters beyond Latin-1 become '?';
// bytes that are not UTF-8 are taken as Latin-1 already.
std::string designTextFromAnswer(std::string_view utf8);

}  // namespace quelmar
