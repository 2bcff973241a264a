// Any bytes given to the engine's deck check: no crash; an accepted deck has at least one
// frequency, pattern point and segment, and the solver decks made of it for any part of its
// sweep are accepted again (the PT card the engine adds aside).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/engine_deck.h"

namespace {

std::string withoutPrintControl(std::string text) {
    size_t at = text.find("\nPT -1\n");
    if (at != std::string::npos) text.erase(at + 1, 6);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quelmar;
    DeckCheck check = checkEngineDeck(std::string(reinterpret_cast<const char*>(data), size));
    if (!check.deck) {
        if (check.problem.empty()) std::abort();
        return 0;
    }
    const CheckedDeck& deck = *check.deck;
    if (deck.frequencyCount < 1 || deck.patternPoints < 1 || deck.totalSegments < 1) std::abort();
    int half = (deck.frequencyCount + 1) / 2;
    for (auto [first, count] : {std::pair{0, deck.frequencyCount}, std::pair{0, half},
                                std::pair{half, deck.frequencyCount - half}}) {
        if (count < 1) continue;
        DeckCheck again = checkEngineDeck(withoutPrintControl(solverDeckText(deck, first, count)));
        if (!again.deck || again.deck->frequencyCount != count) std::abort();
    }
    return 0;
}
