// The one sweep of every model: the figures of the design at the 51 frequencies of a band, and
// the overall response through its match, as pure functions over plain values. A model that
// cannot compute the band says why once, with the message the program shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/sweep_state.h"
#include "design/design_record.h"
#include "design/model_kind.h"
#include "design/program_options.h"
#include "nec/engine_run.h"

namespace quelmar {

// The figures of one frequency, whatever model computed them.
struct FrequencyFigures {
    float zinReal = 0;  // ohms
    float zinImag = 0;
    float gainDb = 0;  // forward gain in the unit the options show (dBd, or dBi)
    float frontToBackDb = 0;
    std::optional<float> efficiencyPercent;  // the models that compute the losses in the wires
};

struct MomSolution;

// The figures of a solved Fast MoM solution, with the gain in the options' unit (dBd = dBi -
// 2.15, as for NEC 2).
FrequencyFigures momFigures(const MomSolution& solution, int16_t gainInDbi);

// The figures of the design at its own frequency with a model that computes in the program
// (Classic or Fast MoM), solved quietly on a copy: the figures, or the model's refusal.
struct DesignFigures {
    std::optional<FrequencyFigures> figures;
    std::string refusal;
};
DesignFigures inProgramFigures(ModelKind model, const DesignRecord& design,
                               const ProgramOptions& options);

// The figures over a band: one per frequency of the grid in order, up to the first the model
// could not compute; messages say why the rest is missing (empty when the band is whole).
struct BandFigures {
    std::vector<FrequencyFigures> figures;
    std::vector<std::string> messages;

    bool whole() const { return messages.empty() && figures.size() == kSweepPoints; }
};

// The design at the 51 frequencies from fromMHz to toMHz (sweepFrequency), with the model:
// Classic and Fast MoM solve each frequency; NEC 2 runs one deck for the band through the runner,
// after the design was checked at the band's lowest frequency; the gain is given in the options'
// unit.
BandFigures bandFigures(ModelKind model, const DesignRecord& design, const ProgramOptions& options,
                        float fromMHz, float toMHz, const DeckRunner& engine);

// The overall response over the band: at each frequency the VSWR on a feed line of
// lineImpedance ohms through the design's match, and the gain less the mismatch loss (and less
// the losses in the wires, for a model that computes them).
struct OverallFigures {
    std::vector<float> matchedGainDb;
    std::vector<float> vswr;
    std::vector<std::string> messages;  // why the response has no value; empty when whole
};

OverallFigures overallFigures(ModelKind model, const DesignRecord& design, float fromMHz,
                              float toMHz, float lineImpedance, const BandFigures& band);

}  // namespace quelmar
