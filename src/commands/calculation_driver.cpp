#include "commands/calculation_driver.h"

#include "classic/classic_solver.h"
#include "classic/element_corrections.h"
#include "commands/design_commands.h"
#include "commands/model_runs.h"
#include "design/messages.h"
#include "design/model_kind.h"
#include "session/session.h"

namespace quelmar {

namespace {

// Puts element 2's stored diameter back however the model run ends.
class DrivenDiameterSubstitution {
  public:
    explicit DrivenDiameterSubstitution(DesignRecord& design)
        : design_(design), stored_(design.elementDiameter[2]) {
        design_.elementDiameter[2] = matchEquivalentDiameter(design_);
    }
    ~DrivenDiameterSubstitution() { design_.elementDiameter[2] = stored_; }
    DrivenDiameterSubstitution(const DrivenDiameterSubstitution&) = delete;
    DrivenDiameterSubstitution& operator=(const DrivenDiameterSubstitution&) = delete;

  private:
    DesignRecord& design_;
    float stored_;
};

}  // namespace

void runBasicCalculation(Session& session) {
    if (session.design.elementCount < 2) {
        session.ui.message(kInsufficientData);
        return;
    }
    {
        DrivenDiameterSubstitution substitution(session.design);
        switch (modelOfChoice(session.options.basicCalcModel)) {
            case ModelKind::Classic:
                runClassicModel(session);
                break;
            case ModelKind::Nec2:
                runNecBasic(session);
                break;
            case ModelKind::Mom:
                runMomModel(session);
                break;
        }
    }
    session.ui.refreshDisplay();
}

}  // namespace quelmar
