#include "ui/elevation_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/program_look.h"

namespace quelmar::ui {

namespace {

// The results have room for this many lines, and for no fewer than the least where the screen is
// small; they scroll then.
constexpr int kResultLines = 6;
constexpr int kLeastResultLines = 4;

// What the window says of the ground it computes with.
constexpr const char* kGroundNote =
    "A real ground is computed by the reflection-coefficient approximation: sound for "
    "horizontal Yagis at least 0.2 wavelength above it, a guide only when lower.";

void setFieldText(QLineEdit* field, const std::string& text) {
    const QString shown = toQt(text);
    if (field->text() != shown) field->setText(shown);
}

}  // namespace

ElevationWindow::ElevationWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName("heightaboveground");
    setWindowTitle(kElevationCaption);
    const Twips twips(this);

    results_ = new QPlainTextEdit(this);
    results_->setObjectName("elevationresults");
    results_->setReadOnly(true);
    results_->setFrameShape(QFrame::NoFrame);
    results_->viewport()->setAutoFillBackground(false);
    // Room for the results, scrolled on a screen too small for them.
    const int lineHeight = results_->fontMetrics().lineSpacing();
    results_->setMinimumHeight(lineHeight * kLeastResultLines);
    auto* resultsFrame =
        new QGroupBox("Elevation pattern (the vertical plane through the boom)", this);
    resultsFrame->setObjectName("elevationresultsframe");
    auto* resultsLayout = new QVBoxLayout(resultsFrame);
    resultsLayout->addWidget(results_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips(120), twips(120), twips(120), twips(120));
    layout->addWidget(buildInputs());
    layout->addWidget(resultsFrame, 1);
    layout->addWidget(buildButtons());
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    const QSize least = minimumSizeHint();
    resizeWithinScreen(this,
                       QSize(std::max(least.width(), twips(7200)),
                             least.height() + lineHeight * (kResultLines - kLeastResultLines)));
}

QWidget* ElevationWindow::buildInputs() {
    auto* frame = new QGroupBox("Antenna and ground", this);
    frame->setObjectName("groundframe");
    auto* grid = new QGridLayout(frame);
    const Twips twips(this);
    int row = 0;
    auto addRow = [&](const char* caption, QWidget* control) {
        auto* label = new QLabel(caption, frame);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1, Qt::AlignLeft);
        ++row;
    };

    modelList_ = new QComboBox(frame);
    modelList_->setObjectName("elevationmodel");
    for (ModelKind kind : kElevationModels)
        modelList_->addItem(modelName(kind));
    connect(modelList_, &QComboBox::activated, this, [this](int index) {
        forward([index](ElevationModel& m) {
            m.inputs().model = kElevationModels[index];
            m.changed();
        });
    });
    addRow("Antenna by", modelList_);

    auto field = [&](const char* name, std::string ElevationInputs::*text) {
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(name);
        edit->setFixedWidth(twips(1100));
        connect(edit, &QLineEdit::textEdited, this, [this, text](const QString& typed) {
            model_->inputs().*text = fromQt(typed);
            model_->changed();
            showModel();
        });
        return edit;
    };
    heightField_ = field("heightfield", &ElevationInputs::height);
    addRow("Height of the boom (m)", heightField_);

    groundList_ = new QComboBox(frame);
    groundList_->setObjectName("groundlist");
    for (int choice = 0; choice < kGroundChoices; ++choice)
        groundList_->addItem(toQt(groundChoiceText(choice)));
    connect(groundList_, &QComboBox::activated, this, [this](int index) {
        forward([index](ElevationModel& m) {
            m.inputs().ground = index;
            m.changed();
        });
    });
    addRow("Ground", groundList_);
    conductivityField_ = field("conductivityfield", &ElevationInputs::conductivity);
    addRow("Conductivity (S/m)", conductivityField_);
    permittivityField_ = field("permittivityfield", &ElevationInputs::permittivity);
    addRow("Relative permittivity", permittivityField_);

    auto* note = new QLabel(kGroundNote, frame);
    note->setObjectName("groundnote");
    note->setWordWrap(true);
    grid->addWidget(note, row, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    return frame;
}

QWidget* ElevationWindow::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const Twips twips(this);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(caption, row);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->setMinimumWidth(twips(1215));
        return b;
    };
    QPushButton* calculate = button("elevationcalculate", "Calculate");
    calculate->setDefault(true);
    plotButton_ = button("elevationplot", "Plot");
    QPushButton* close = button("elevationclose", "Close");
    connect(calculate, &QPushButton::clicked, this,
            [this] { forward([](ElevationModel& m) { m.calculate(); }); });
    connect(plotButton_, &QPushButton::clicked, this,
            [this] { forward([](ElevationModel& m) { m.showPlot(); }); });
    connect(close, &QPushButton::clicked, this, &ElevationWindow::reject);
    layout->addWidget(calculate);
    layout->addWidget(plotButton_);
    layout->addStretch();
    layout->addWidget(close);
    return row;
}

template <typename Event>
void ElevationWindow::forward(Event event) {
    if (!model_) return;
    event(*model_);
    showModel();
}

void ElevationWindow::showModel() {
    const ElevationModel& m = *model_;
    const ElevationInputs& in = m.inputs();
    for (size_t i = 0; i < std::size(kElevationModels); ++i) {
        if (kElevationModels[i] == m.model()) modelList_->setCurrentIndex(static_cast<int>(i));
    }
    setFieldText(heightField_, in.height);
    groundList_->setCurrentIndex(in.ground);
    setFieldText(conductivityField_, m.conductivityShown());
    setFieldText(permittivityField_, m.permittivityShown());
    conductivityField_->setEnabled(m.groundFieldsUsed());
    permittivityField_->setEnabled(m.groundFieldsUsed());

    QString text;
    for (const std::string& line : m.resultLines())
        text += (text.isEmpty() ? "" : "\n") + toQt(line);
    if (results_->toPlainText() != text) results_->setPlainText(text);
    showOutOfDate(results_, m.resultsStale());
    plotButton_->setEnabled(m.hasResults());
}

void ElevationWindow::runModal(ElevationModel& model) {
    model_ = &model;
    showModel();
    exec();
    model_ = nullptr;
}

}  // namespace quelmar::ui
