// The dialog of File > New From > Library...: the designs shipped with the program in a list, what
// the chosen one is, where it comes from and its published figures, and the frequency and element
// diameter to have it at.
#pragma once

#include <QDialog>

#include "windows/library_model.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace quelmar::ui {

class LibraryWindow : public QDialog, public LibraryDialog {
    Q_OBJECT
  public:
    explicit LibraryWindow(QWidget* owner);

    void runModal(LibraryModel& model) override;

  public slots:
    void reject() override;  // Cancel, and Escape

  private:
    void ok();
    void showChoice();

    LibraryModel* model_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* details_ = nullptr;
    QLineEdit* frequency_ = nullptr;
    QLineEdit* diameter_ = nullptr;
};

}  // namespace quelmar::ui
