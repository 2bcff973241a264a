// ElementWindow (object name EBrowser), the element dialog: spacing, length and diameter of one
// element.
#pragma once

#include <QDialog>

#include "commands/element_editing.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quelmar {
struct Session;
}

namespace quelmar::ui {

class ElementWindow : public QDialog, public ElementDialog {
    Q_OBJECT
  public:
    ElementWindow(Session& session, QWidget* owner);

    // Sets every text anew and shows the dialog modally; it is hidden, not destroyed, when
    // it closes. True when OK closed it.
    bool runModal(const ElementDialogTexts& texts) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ok();

    Session& session_;
    int element_ = 0;  // the dialog's tag: the element being edited
    QLabel* elementNumber_ = nullptr;
    QLineEdit* spacingField_ = nullptr;
    QLineEdit* lengthField_ = nullptr;
    QLineEdit* diameterField_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace quelmar::ui
