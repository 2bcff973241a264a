// File > New From: a new design laid out by the DL6WU method, or one of the designs shipped with
// the program, instead of an empty one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolbox/design_library.h"
#include "toolbox/dl6wu_generator.h"

namespace quelmar {

struct Session;

// Lays out the DL6WU design of the request and makes it the design (a new design without file,
// changed), then resonates its driven element to 0 ohms of reactance and calculates it, with the
// model the options choose for the basic calculation. A request that cannot be laid out is
// refused with its message and nothing changes. True when the design was made; its results are
// there when the model could calculate it (lastModelName is not "NONE").
bool generateDl6wuDesign(Session& session, const Dl6wuRequest& request);

// The designs in the library folder beside the help text.
std::vector<LibraryEntry> shippedDesigns(const Session& session);

// The message when the library folder holds no design.
std::string noShippedDesignsMessage(const Session& session);

// Makes the shipped design the design: a new design without file, changed, at its own frequency
// or, when a frequency or an element diameter is given, scaled to them by the options' scaling
// method as the Scale tool scales (the other one stays the design's own: its frequency, or the
// driven element's diameter); then calculated as Calculate > Basic does. A file that cannot be
// read, or a scale the method cannot make, is refused with its message and nothing changes.
// True when the design was made.
bool openShippedDesign(Session& session, const LibraryEntry& entry,
                       std::optional<float> frequencyMHz = std::nullopt,
                       std::optional<float> elementDiameter = std::nullopt);

}  // namespace quelmar
