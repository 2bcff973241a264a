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
    QComboBox* elSelComb_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QGroupBox* frame3_ = nullptr;
    std::array<QRadioButton*, 2> spacLenOpt_{};
    std::array<QRadioButton*, 2> maxSideOpt_{};
    std::array<QRadioButton*, 2> ehOpt_{};
};

}  // namespace quelmar::ui
