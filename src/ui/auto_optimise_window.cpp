#include "ui/auto_optimise_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/program_look.h"

namespace quelmar::ui {

namespace {

// A frame of two option buttons, one above the other; the buttons are Name(0) and Name(1).
QGroupBox* twoButtonFrame(QWidget* parent, const char* frameName, const char* caption,
                          const char* buttonName, const char* first, const char* second,
                          std::array<QRadioButton*, 2>& buttons) {
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(frameName);
    auto* layout = new QVBoxLayout(frame);
    const char* captions[] = {first, second};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = new QRadioButton(captions[i], frame);
        buttons[i]->setObjectName(QString("%1(%2)").arg(buttonName).arg(i));
        layout->addWidget(buttons[i]);
    }
    return frame;
}

}  // namespace

AutoOptimiseWindow::AutoOptimiseWindow(UserInterface& ui, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui_(ui) {
    setObjectName("AutoForm");
    const Twips twips(this);

    auto* label1 = new QLabel("Element to Vary", this);
    label1->setObjectName("Label1");
    elementList_ = new QComboBox(this);
    elementList_->setObjectName("ElSelComb");
    elementList_->setFont(monospacedFont(8.25));
    auto* choice = new QHBoxLayout;
    choice->addWidget(label1);
    choice->addWidget(elementList_);
    choice->addStretch();

    QGroupBox* frame1 =
        twoButtonFrame(this, "Frame1", "Vary", "SpacLenOpt", "Length", "Spacing", varyButtons_);
    sidelobeFrame_ = twoButtonFrame(this, "Frame2", "Optimise (Minimise)", "MaxSideOpt",
                                    "Largest Sidelobe", "Average Sidelobe", sidelobeButtons_);
    planeFrame_ = twoButtonFrame(this, "Frame3", "Pattern Plane", "EHOpt", "E Plane", "H Plane",
                                 planeButtons_);

    auto* goBut = new QPushButton("Go", this);
    goBut->setObjectName("GoBut");
    goBut->setDefault(true);
    auto* cancelBut = new QPushButton("Cancel", this);
    cancelBut->setObjectName("Cancelbut");
    cancelBut->setAutoDefault(false);
    for (QPushButton* button : {goBut, cancelBut})
        button->setMinimumWidth(twips(1215));
    connect(goBut, &QPushButton::clicked, this, &AutoOptimiseWindow::go);
    connect(cancelBut, &QPushButton::clicked, this, &AutoOptimiseWindow::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(goBut);
    buttons->addWidget(cancelBut);
    buttons->addStretch();

    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setHorizontalSpacing(twips(120));
    layout->setVerticalSpacing(twips(120));
    layout->addLayout(choice, 0, 0, 1, 3);
    layout->addWidget(frame1, 1, 0);
    layout->addWidget(sidelobeFrame_, 1, 1);
    layout->addWidget(planeFrame_, 1, 2);
    layout->addLayout(buttons, 2, 0, 1, 3);

    connect(elementList_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (model_ && index >= 0) model_->selectedEntry = index;
    });
    connect(varyButtons_[1], &QRadioButton::toggled, this, [this](bool on) {
        if (model_) model_->varySpacing = on;
    });
    connect(sidelobeButtons_[1], &QRadioButton::toggled, this, [this](bool on) {
        if (model_) model_->averageSidelobe = on;
    });
    connect(planeButtons_[1], &QRadioButton::toggled, this, [this](bool on) {
        if (model_) model_->hPlane = on;
    });
}

void AutoOptimiseWindow::runModal(AutoOptimiseModel& model) {
    model_ = nullptr;  // the controls take the model's choices without writing them back
    setWindowTitle(toQt(model.caption()));
    elementList_->clear();
    for (const std::string& entry : model.elementEntries())
        elementList_->addItem(toQt(entry));
    elementList_->setCurrentIndex(model.selectedEntry);
    varyButtons_[model.varySpacing ? 1 : 0]->setChecked(true);
    sidelobeButtons_[model.averageSidelobe ? 1 : 0]->setChecked(true);
    planeButtons_[model.hPlane ? 1 : 0]->setChecked(true);
    sidelobeFrame_->setVisible(model.patternFramesShown());
    planeFrame_->setVisible(model.patternFramesShown());
    model_ = &model;
    elementList_->setFocus();
    exec();
    model_ = nullptr;
}

void AutoOptimiseWindow::go() {
    if (model_ && model_->go(ui_)) accept();
}

void AutoOptimiseWindow::reject() {
    if (model_) model_->cancel();
    QDialog::reject();
}

}  // namespace quelmar::ui
