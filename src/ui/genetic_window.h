// GeneticWindow (object name OWAForm), the genetic optimiser's window: the number of generations
// and the band, Begin or Continue, Abort, the progress texts with a progress bar, Save top 10 and
// Close. The window only shows the core's GeneticWindowModel and forwards its events to the core's
// commands.
#pragma once

#include <QDialog>

#include "windows/genetic_window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace quelmar {
struct Session;
}

namespace quelmar::ui {

class GeneticWindow : public QDialog {
    Q_OBJECT
  public:
    // Loads the window: reads the parameter file and offers the band around the design's
    // frequency.
    GeneticWindow(Session& session, QWidget* owner);

    GeneticWindowModel& model() { return model_; }

  public slots:
    // Escape and the close box: while a run is at work they stop it first.
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void begin();
    void closeWindow();
    // Copies the model to the controls.
    void showModel();

    Session& session_;
    GeneticWindowModel model_;
    QLineEdit* generationsField_ = nullptr;
    QLineEdit* lowFrequencyField_ = nullptr;
    QLineEdit* highFrequencyField_ = nullptr;
    QPushButton* beginButton_ = nullptr;
    QPushButton* saveTopTenButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QCheckBox* abortBox_ = nullptr;
    QLabel* result1Label_ = nullptr;
    QLabel* result2Label_ = nullptr;
    QLabel* timeToGoLabel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* refusedLabel_ = nullptr;
};

}  // namespace quelmar::ui
