// The NEC 2 card deck of the current design: comment cards from its texts, one straight wire per
// element along X at its place on the boom (Y), free space, 1 V at the centre of element 2,
// optional wire conductivity, the frequency or a sweep, and a forward/backward or 241-point
// radiation-pattern request. Every engine run and File > Export write it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "design/design_record.h"
#include "design/program_options.h"

namespace quelmar {

inline constexpr std::string_view kNecInputFile = "sxinfil.nec";
inline constexpr std::string_view kNecOutputFile = "sxoutfil.txt";
// The engine reads at most this many characters of a card; everything we write fits.
inline constexpr size_t kNecCardWidth = 132;

// The band of a frequency sweep (start and end in MHz); only read when frequencySteps > 1.
struct FrequencyBand {
    float startMHz = 0;
    float endMHz = 0;
};

struct NecDeckRequest {
    int16_t segments = 21;       // per element
    int16_t patternPoints = 2;   // 2: forward and backward; anything else: a 241-point cut
    std::string plane = "E";     // "E", or anything else for the H plane
    int16_t frequencySteps = 1;  // 1: the design frequency; n > 1: n + 1 frequencies over band
    FrequencyBand band;
};

// The deck's pieces, for the program's other decks (arrays, grounds): a length or position in
// metres ("#0.####", or up to seven significant digits where that form would lose more than
// 0.1 % of the value), a frequency in MHz ("####.###", the same way), the radius of a wire of a
// diameter (never 0 for a diameter that is not), a comment card (line breaks and other control
// characters become blanks, cut to the card width), and the segment at the centre of an element.
std::string necLengthText(float metres);
std::string necFrequencyText(float megahertz);
float necWireRadius(float diameter);
std::string necCommentCard(std::string_view mnemonic, std::string_view text);
int necFeedSegment(int16_t segments);

// True when some element's segment length (with necSegments segments) is no more than four
// times its diameter, where the extended thin-wire kernel serves better.
bool needsExtendedKernel(const DesignRecord& design, int16_t necSegments);

// The plane of the basic run and of File > Export: "H" when only the H plane is shown, else "E".
std::string basicRunPlane(const ProgramOptions& options);

// The deck text, each card ending with CR LF. Texts are cut to fit a card and their line breaks
// become blanks, so a text can never break the deck.
std::string necDeckText(const DesignRecord& design, const ProgramOptions& options,
                        const NecDeckRequest& request);

enum class DeckWriteResult { Written, NoPath, Failed };

// Writes the deck to path (beside it first, then renamed over it). An empty path writes nothing
// (NoPath); Failed when the file could not be created or written.
[[nodiscard]] DeckWriteResult writeNecDeck(const std::string& path, const DesignRecord& design,
                                           const ProgramOptions& options,
                                           const NecDeckRequest& request);

}  // namespace quelmar
