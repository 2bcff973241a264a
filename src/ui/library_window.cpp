#include "ui/library_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/program_look.h"

namespace quelmar::ui {

LibraryWindow::LibraryWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("librarywindow");
    setWindowTitle(kLibraryDialogCaption);
    const Twips twips(this);

    list_ = new QListWidget(this);
    list_->setObjectName("librarylist");
    list_->setMinimumSize(twips(4200), twips(3600));
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!model_ || row < 0) return;
        model_->select(row);
        showChoice();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ok(); });

    details_ = new QLabel(this);
    details_->setObjectName("librarydetails");
    details_->setWordWrap(true);
    details_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    details_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details_->setFixedWidth(twips(4800));
    details_->setMinimumHeight(twips(2400));

    frequency_ = new QLineEdit(this);
    frequency_->setObjectName("libraryfrequency");
    diameter_ = new QLineEdit(this);
    diameter_->setObjectName("librarydiameter");
    connect(frequency_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (model_) model_->setFrequencyText(fromQt(text));
    });
    connect(diameter_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (model_) model_->setDiameterText(fromQt(text));
    });
    auto* fields = new QFormLayout;
    fields->addRow("Frequency (MHz):", frequency_);
    fields->addRow("Element diameter (m):", diameter_);
    auto* note = new QLabel(
        "A new frequency or element diameter scales the design as Toolbox > Scale does.", this);
    note->setWordWrap(true);

    auto* side = new QVBoxLayout;
    side->addWidget(details_, 1);
    side->addLayout(fields);
    side->addWidget(note);

    auto* okButton = new QPushButton("OK", this);
    okButton->setObjectName("libraryok");
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton("Cancel", this);
    cancelButton->setObjectName("librarycancel");
    cancelButton->setAutoDefault(false);
    for (QPushButton* button : {okButton, cancelButton})
        button->setMinimumWidth(twips(1215));
    connect(okButton, &QPushButton::clicked, this, &LibraryWindow::ok);
    connect(cancelButton, &QPushButton::clicked, this, &LibraryWindow::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->setSpacing(twips(120));
    top->addWidget(list_);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(twips(120));
    layout->addLayout(top);
    layout->addLayout(buttons);
}

void LibraryWindow::runModal(LibraryModel& model) {
    model_ = nullptr;
    list_->clear();
    for (const std::string& text : model.entryTexts())
        list_->addItem(toQt(text));
    model_ = &model;
    list_->setCurrentRow(model.selected());
    showChoice();
    list_->setFocus();
    exec();
    model_ = nullptr;
}

void LibraryWindow::showChoice() {
    QStringList lines;
    for (const std::string& line : model_->details())
        lines << toQt(line);
    details_->setText(lines.join("\n\n"));
    frequency_->setText(toQt(model_->frequencyText()));
    diameter_->setText(toQt(model_->diameterText()));
}

void LibraryWindow::ok() {
    if (model_ && model_->ok()) accept();
}

void LibraryWindow::reject() {
    if (model_) model_->cancel();
    QDialog::reject();
}

}  // namespace quelmar::ui
