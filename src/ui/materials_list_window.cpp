#include "ui/materials_list_window.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/program_look.h"

namespace quelmar::ui {

MaterialsListWindow::MaterialsListWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    setObjectName("materialswindow");
    setWindowTitle(kMaterialsListCaption);
    setSizeGripEnabled(true);
    const Twips twips(this);

    const char* captions[kMaterialsFieldCount] = {
        "Overhang (m):", "Stock tube length (m):", "Saw kerf (mm):"};
    const char* names[kMaterialsFieldCount] = {"materialsoverhang", "materialsstock",
                                               "materialskerf"};
    auto* settings = new QHBoxLayout;
    settings->setSpacing(twips(120));
    for (int i = 0; i < kMaterialsFieldCount; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(names[i]);
        edit->setFixedWidth(twips(900));
        fields_[static_cast<size_t>(i)] = edit;
        const auto which = static_cast<MaterialsField>(i);
        connect(edit, &QLineEdit::editingFinished, this, [this, which] { commit(which); });
        settings->addWidget(new QLabel(captions[i], this));
        settings->addWidget(edit);
        settings->addSpacing(twips(240));
    }
    settings->addStretch();

    text_ = new QPlainTextEdit(this);
    text_->setObjectName("materialstext");
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(monospacedFont(9));
    const QFontMetrics metrics(text_->font());
    text_->setMinimumSize(metrics.horizontalAdvance(QString(84, 'x')), metrics.lineSpacing() * 30);

    auto button = [&](const char* caption, const char* name, auto action) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);  // Enter in a field makes the list anew; it presses nothing
        b->setMinimumWidth(twips(1215));
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button("Print", "materialsprint", [this] { model_->print(); }));
    buttons->addWidget(button("Copy", "materialscopy", [this] { model_->copy(); }));
    buttons->addWidget(button("Export CSV...", "materialsexport", [this] { model_->exportCsv(); }));
    buttons->addWidget(button("Done", "materialsdone", [this] { reject(); }));
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(twips(120));
    layout->addLayout(settings);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
}

void MaterialsListWindow::runModal(MaterialsListModel& model) {
    model_ = &model;
    for (int i = 0; i < kMaterialsFieldCount; ++i) {
        fields_[static_cast<size_t>(i)]->setText(toQt(model.text(static_cast<MaterialsField>(i))));
    }
    showList();
    // Every line where the screen has room; the text scrolls otherwise.
    const QFontMetrics metrics(text_->font());
    const int lines = static_cast<int>(model.lines().size()) + 4;
    const int extra = std::max(0, metrics.lineSpacing() * lines - text_->minimumHeight());
    const QRect area = availableArea(parentWidget() ? parentWidget()->window() : nullptr);
    const QSize room(area.width() - kFrameAllowanceWide, area.height() - kFrameAllowanceHigh);
    resize(QSize(sizeHint().width(), sizeHint().height() + extra).boundedTo(room));
    text_->setFocus();
    exec();
    model_ = nullptr;
}

void MaterialsListWindow::commit(MaterialsField which) {
    if (!model_ || committing_) return;
    committing_ = true;
    QLineEdit* edit = fields_[static_cast<size_t>(which)];
    if (!model_->commitField(which, fromQt(edit->text()))) edit->setText(toQt(model_->text(which)));
    showList();
    committing_ = false;
}

void MaterialsListWindow::showList() {
    QStringList lines;
    for (const std::string& line : model_->lines())
        lines << toQt(line);
    text_->setPlainText(lines.join("\n"));
}

void MaterialsListWindow::reject() {
    if (model_) model_->done();
    QDialog::reject();
}

}  // namespace quelmar::ui
