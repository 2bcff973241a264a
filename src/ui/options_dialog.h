// OptionsDialog (object name OptionsForm), the options dialog, on four pages: General, Model, Plots
// and About.
#pragma once

#include <QDialog>

#include "windows/options_dialog_model.h"

class QButtonGroup;
class QGroupBox;
class QStackedWidget;

namespace quelmar {
struct Session;
}

namespace quelmar::ui {

class OptionsDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kGeneralPage = 0;
    static constexpr int kAboutPage = 3;

    // A fresh dialog over a working copy of the session's options, showing the given page.
    OptionsDialog(Session& session, int page, QWidget* owner);

    const OptionsDialogModel& model() const { return model_; }

  private:
    QWidget* generalPage();
    QWidget* modelPage();
    QWidget* plotsPage();
    QWidget* aboutPage();
    // A frame of option buttons that writes its group of the working copy.
    QGroupBox* optionFrame(const char* caption, OptionGroup group, const char* name,
                           const std::vector<std::string>& captions);
    QWidget* checkBox(const char* caption, OptionCheck check, const char* name);
    void ok();

    Session& session_;
    OptionsDialogModel model_;
    QStackedWidget* pages_ = nullptr;
    QStackedWidget* modelPages_ = nullptr;
};

}  // namespace quelmar::ui
