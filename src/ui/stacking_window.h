// StackingWindow (object name stacking), Toolbox > Stacking: the model of one bay, 2 or 4 bays one
// above the other, side by side or in a 2 x 2 box, the spacing (the DL6WU optimum or given in
// metres), whether to work out the gain against spacing; Calculate, Use Optimum, Pattern Plot,
// Gain Curve and Close, and the results. Every event goes to the StackingModel; the window shows
// what it holds.
#pragma once

#include <QDialog>
#include <array>

#include "windows/stacking_model.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quelmar::ui {

class StackingWindow : public QDialog, public StackingDialog {
    Q_OBJECT
  public:
    explicit StackingWindow(QWidget* owner);

    // Shows the model and forwards every change to it until Close.
    void runModal(StackingModel& model) override;

  private:
    QWidget* buildStackControls();
    QWidget* buildSpacingControls();
    QWidget* buildButtons();
    // Runs an event of the model, then shows the model again.
    template <typename Event>
    void forward(Event event);
    void showModel();

    StackingModel* model_ = nullptr;
    QComboBox* modelList_ = nullptr;
    std::array<QRadioButton*, 2> bayButtons_{};
    std::array<QRadioButton*, 3> arrangementButtons_{};
    QRadioButton* optimumButton_ = nullptr;
    QRadioButton* givenButton_ = nullptr;
    QLineEdit* horizontalField_ = nullptr;
    QLineEdit* verticalField_ = nullptr;
    QCheckBox* curveBox_ = nullptr;
    QPlainTextEdit* results_ = nullptr;
    QPushButton* optimumCopy_ = nullptr;
    QPushButton* patternButton_ = nullptr;
    QPushButton* curveButton_ = nullptr;
};

}  // namespace quelmar::ui
