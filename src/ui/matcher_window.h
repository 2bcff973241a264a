// MatcherWindow (object name matchme), the matcher window: the schematic of a matching network, the
// fields it needs, "Auto Adjust Driver", the adjust button, the ten kinds, Cancel, Calculate and
// OK, and File > Print and Edit > Copy. Every event goes to the MatcherModel; the window shows what
// it holds.
#pragma once

#include <QDialog>
#include <QWidget>
#include <array>

#include "windows/matcher_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace quelmar {
class Canvas;
class UserInterface;
}  // namespace quelmar

namespace quelmar::ui {

class Twips;

// Picture1: the model's drawing, painted by the shared renderer.
class MatcherPicture : public QWidget {
    Q_OBJECT
  public:
    MatcherPicture(QWidget* parent);
    void show(const Canvas* canvas);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const Canvas* canvas_ = nullptr;
};

class MatcherWindow : public QDialog, public MatcherDialog {
    Q_OBJECT
  public:
    MatcherWindow(UserInterface& ui, QWidget* owner);

    // Shows the model until OK or Cancel closes the window.
    void runModal(MatcherModel& model) override;

    MatcherPicture* picture() const { return picture_; }

    // The menu commands.
    void print();
    void copyPicture();

  public slots:
    void reject() override;  // Cancel, and Escape

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The controls, built by the constructor on the window's body.
    QMenuBar* buildMenuBar();
    void buildFields(QWidget* body, const Twips& twips);
    void buildAdjustControls(QWidget* body, const Twips& twips);
    void buildKindButtons(QWidget* body, const Twips& twips);
    void buildButtons(QWidget* body, const Twips& twips);
    // Before a button's command: gives the model the field that has the focus and moves the
    // focus to the button (Enter presses the default button without moving the focus).
    void takeFocusedField(QPushButton* pressed);
    // Runs an event of the model and shows the model again; closes the window once the model is
    // closed.
    template <typename Event>
    void forward(Event event);
    void showModel();

    UserInterface& ui_;
    MatcherModel* model_ = nullptr;
    int shownDrawing_ = -1;
    MatcherPicture* picture_ = nullptr;
    std::array<QLabel*, kMatcherFieldCount> labels_{};
    std::array<QLineEdit*, kMatcherFieldCount> fields_{};
    QCheckBox* autoAdjustBox_ = nullptr;
    QPushButton* adjustButton_ = nullptr;
    std::array<QRadioButton*, 10> kindButtons_{};
};

}  // namespace quelmar::ui
