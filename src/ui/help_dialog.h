// HelpDialog (object name helpform), the window that shows the program's help text.
#pragma once

#include <QDialog>
#include <string>

namespace quelmar::ui {

class HelpDialog : public QDialog {
    Q_OBJECT
  public:
    // The text as read from the help file, lines ending with CR LF.
    HelpDialog(const std::string& text, QWidget* owner);
};

}  // namespace quelmar::ui
