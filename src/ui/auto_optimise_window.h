// AutoOptimiseWindow (object name AutoForm), the dialog of the Gain, Front to Back and Pattern
// optimisers: the element to vary, length or spacing, and for Pattern the sidelobe figure and the
// plane.
#pragma once

#include <QDialog>
#include <array>

#include "windows/auto_optimise_model.h"

class QComboBox;
class QGroupBox;
class QRadioButton;

namespace quelmar {
class UserInterface;
}

namespace quelmar::ui {

class AutoOptimiseWindow : public QDialog, public AutoOptimiseDialog {
    Q_OBJECT
  public:
    AutoOptimiseWindow(UserInterface& ui, QWidget* owner);

    // Shows the model's caption, list and choices, and writes every change into the model until
    // Go or Cancel closes the dialog.
    void runModal(AutoOptimiseModel& model) override;

  public slots:
    void reject() override;  // Cancel, and Escape

  private:
    void go();

    UserInterface& ui_;
    AutoOptimiseModel* model_ = nullptr;
    QComboBox* elementList_ = nullptr;
    QGroupBox* sidelobeFrame_ = nullptr;
    QGroupBox* planeFrame_ = nullptr;
    std::array<QRadioButton*, 2> varyButtons_{};
    std::array<QRadioButton*, 2> sidelobeButtons_{};
    std::array<QRadioButton*, 2> planeButtons_{};
};

}  // namespace quelmar::ui
