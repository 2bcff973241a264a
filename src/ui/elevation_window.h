// ElevationWindow (object name heightaboveground), Toolbox > Height Above Ground: the model of the
// free-space antenna, the height, the ground (free space, perfect ground, the presets, or other by
// its conductivity and relative permittivity); Calculate, Plot and Close, and the figures of the
// elevation pattern. Every event goes to the ElevationModel; the window shows what it holds.
#pragma once

#include <QDialog>

#include "windows/elevation_model.h"

class QComboBox;
class QPlainTextEdit;
class QLineEdit;
class QPushButton;

namespace quelmar::ui {

class ElevationWindow : public QDialog, public ElevationDialog {
    Q_OBJECT
  public:
    explicit ElevationWindow(QWidget* owner);

    // Shows the model and forwards every change to it until Close.
    void runModal(ElevationModel& model) override;

  private:
    QWidget* buildInputs();
    QWidget* buildButtons();
    // Runs an event of the model, then shows the model again.
    template <typename Event>
    void forward(Event event);
    void showModel();

    ElevationModel* model_ = nullptr;
    QComboBox* modelList_ = nullptr;
    QLineEdit* heightField_ = nullptr;
    QComboBox* groundList_ = nullptr;
    QLineEdit* conductivityField_ = nullptr;
    QLineEdit* permittivityField_ = nullptr;
    QPlainTextEdit* results_ = nullptr;
    QPushButton* plotButton_ = nullptr;
};

}  // namespace quelmar::ui
