// The window of Toolbox > Materials List: the overhang, stock tube length and saw kerf, the list
// and the cutting plan below them, and Print, Copy, Export CSV and Done.
#pragma once

#include <QDialog>
#include <array>

#include "windows/materials_list_model.h"

class QLineEdit;
class QPlainTextEdit;

namespace quelmar::ui {

class MaterialsListWindow : public QDialog, public MaterialsListDialog {
    Q_OBJECT
  public:
    explicit MaterialsListWindow(QWidget* owner);

    void runModal(MaterialsListModel& model) override;

  public slots:
    void reject() override;  // Escape: as Done

  private:
    void commit(MaterialsField which);
    void showList();

    MaterialsListModel* model_ = nullptr;
    std::array<QLineEdit*, kMaterialsFieldCount> fields_{};
    QPlainTextEdit* text_ = nullptr;
    bool committing_ = false;  // a message box over a field takes its focus: one commit at a time
};

}  // namespace quelmar::ui
