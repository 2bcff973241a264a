#include "ui/stacking_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/program_look.h"

namespace quelmar::ui {

namespace {

constexpr StackArrangement kArrangements[] = {StackArrangement::Vertical,
                                              StackArrangement::Horizontal, StackArrangement::Box};
constexpr const char* kArrangementCaptions[] = {"One above the other", "Side by side", "2 x 2 box"};
// The results have room for this many lines (a 2 x 2 box shows 10), and for no fewer than the
// least where the screen is small; they scroll then.
constexpr int kResultLines = 11;
constexpr int kLeastResultLines = 5;

void setFieldText(QLineEdit* field, const std::string& text) {
    const QString shown = toQt(text);
    if (field->text() != shown) field->setText(shown);
}

}  // namespace

StackingWindow::StackingWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName("stacking");
    setWindowTitle(kStackingCaption);
    const Twips twips(this);

    results_ = new QPlainTextEdit(this);
    results_->setObjectName("stackresults");
    results_->setReadOnly(true);
    results_->setLineWrapMode(QPlainTextEdit::NoWrap);
    results_->setFrameShape(QFrame::NoFrame);
    results_->viewport()->setAutoFillBackground(false);
    // Room for the results, scrolled on a screen too small for them.
    const int lineHeight = results_->fontMetrics().lineSpacing();
    results_->setMinimumHeight(lineHeight * kLeastResultLines);
    auto* resultsFrame = new QGroupBox("Results", this);
    resultsFrame->setObjectName("stackresultsframe");
    auto* resultsLayout = new QVBoxLayout(resultsFrame);
    resultsLayout->addWidget(results_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(twips(120), twips(120), twips(120), twips(120));
    layout->addWidget(buildStackControls());
    layout->addWidget(buildSpacingControls());
    layout->addWidget(resultsFrame, 1);
    layout->addWidget(buildButtons());
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    const QSize least = minimumSizeHint();
    resizeWithinScreen(this,
                       QSize(std::max(least.width(), twips(8400)),
                             least.height() + lineHeight * (kResultLines - kLeastResultLines)));
}

QWidget* StackingWindow::buildStackControls() {
    auto* frame = new QGroupBox("Stack", this);
    frame->setObjectName("stackframe");
    auto* grid = new QGridLayout(frame);

    auto* modelLabel = new QLabel("One bay by", frame);
    modelList_ = new QComboBox(frame);
    modelList_->setObjectName("stackmodel");
    for (ModelKind kind : kStackingModels)
        modelList_->addItem(modelName(kind));
    modelLabel->setBuddy(modelList_);
    connect(modelList_, &QComboBox::activated, this, [this](int index) {
        forward([index](StackingModel& m) {
            m.inputs().model = kStackingModels[index];
            m.changed();
        });
    });
    grid->addWidget(modelLabel, 0, 0);
    grid->addWidget(modelList_, 0, 1, 1, 3, Qt::AlignLeft);

    grid->addWidget(new QLabel("Bays", frame), 1, 0);
    auto* bays = new QButtonGroup(frame);
    for (int i = 0; i < 2; ++i) {
        const int count = 2 + 2 * i;
        bayButtons_[i] = new QRadioButton(QString::number(count), frame);
        bayButtons_[i]->setObjectName(QString("stackbays(%1)").arg(i));
        bays->addButton(bayButtons_[i]);
        connect(bayButtons_[i], &QRadioButton::clicked, this,
                [this, count] { forward([count](StackingModel& m) { m.chooseBays(count); }); });
        grid->addWidget(bayButtons_[i], 1, 1 + i);
    }

    grid->addWidget(new QLabel("Arrangement", frame), 2, 0);
    auto* arrangements = new QButtonGroup(frame);
    for (int i = 0; i < 3; ++i) {
        arrangementButtons_[i] = new QRadioButton(kArrangementCaptions[i], frame);
        arrangementButtons_[i]->setObjectName(QString("stackarrangement(%1)").arg(i));
        arrangements->addButton(arrangementButtons_[i]);
        const StackArrangement arrangement = kArrangements[i];
        connect(arrangementButtons_[i], &QRadioButton::clicked, this, [this, arrangement] {
            forward([arrangement](StackingModel& m) { m.chooseArrangement(arrangement); });
        });
        grid->addWidget(arrangementButtons_[i], 2, 1 + i);
    }
    grid->setColumnStretch(4, 1);
    return frame;
}

QWidget* StackingWindow::buildSpacingControls() {
    auto* frame = new QGroupBox("Spacing (centre to centre)", this);
    frame->setObjectName("spacingframe");
    auto* grid = new QGridLayout(frame);
    const Twips twips(this);

    auto* choice = new QButtonGroup(frame);
    optimumButton_ = new QRadioButton("Optimum (DL6WU, from the 3 dB beamwidth)", frame);
    optimumButton_->setObjectName("stackoptimum");
    givenButton_ = new QRadioButton("Given", frame);
    givenButton_->setObjectName("stackgiven");
    choice->addButton(optimumButton_);
    choice->addButton(givenButton_);
    connect(optimumButton_, &QRadioButton::clicked, this, [this] {
        forward([](StackingModel& m) {
            m.inputs().optimumSpacing = true;
            m.changed();
        });
    });
    connect(givenButton_, &QRadioButton::clicked, this, [this] {
        forward([](StackingModel& m) {
            m.inputs().optimumSpacing = false;
            m.changed();
        });
    });
    grid->addWidget(optimumButton_, 0, 0, 1, 4);
    grid->addWidget(givenButton_, 1, 0, 1, 4);

    auto field = [&](const char* name, const char* caption, int column,
                     std::string StackingInputs::*text) {
        auto* label = new QLabel(caption, frame);
        auto* edit = new QLineEdit(frame);
        edit->setObjectName(name);
        edit->setFixedWidth(twips(1100));
        label->setBuddy(edit);
        connect(edit, &QLineEdit::textEdited, this, [this, text](const QString& typed) {
            model_->inputs().*text = fromQt(typed);
            model_->changed();
            showModel();
        });
        grid->addWidget(label, 2, column);
        grid->addWidget(edit, 2, column + 1);
        return edit;
    };
    verticalField_ =
        field("stackvertical", "One above the other (m)", 0, &StackingInputs::verticalSpacing);
    horizontalField_ =
        field("stackhorizontal", "Side by side (m)", 2, &StackingInputs::horizontalSpacing);
    optimumCopy_ = new QPushButton("Use Optimum", frame);
    optimumCopy_->setObjectName("stackuseoptimum");
    optimumCopy_->setAutoDefault(false);
    optimumCopy_->setToolTip("Puts the optimum spacing of the last calculation into the fields.");
    connect(optimumCopy_, &QPushButton::clicked, this,
            [this] { forward([](StackingModel& m) { m.useOptimum(); }); });
    grid->addWidget(optimumCopy_, 2, 4);

    curveBox_ =
        new QCheckBox("Also the gain against spacing, 0.5 to 3 wavelengths (slower)", frame);
    curveBox_->setObjectName("stackcurve");
    connect(curveBox_, &QCheckBox::clicked, this, [this](bool on) {
        forward([on](StackingModel& m) {
            m.inputs().curve = on;
            m.changed();
        });
    });
    grid->addWidget(curveBox_, 3, 0, 1, 5);
    grid->setColumnStretch(5, 1);
    return frame;
}

QWidget* StackingWindow::buildButtons() {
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
    QPushButton* calculate = button("stackcalculate", "Calculate");
    calculate->setDefault(true);
    patternButton_ = button("stackpattern", "Pattern Plot");
    curveButton_ = button("stackgaincurve", "Gain Curve");
    QPushButton* close = button("stackclose", "Close");
    connect(calculate, &QPushButton::clicked, this,
            [this] { forward([](StackingModel& m) { m.calculate(); }); });
    connect(patternButton_, &QPushButton::clicked, this,
            [this] { forward([](StackingModel& m) { m.showPattern(); }); });
    connect(curveButton_, &QPushButton::clicked, this,
            [this] { forward([](StackingModel& m) { m.showCurve(); }); });
    connect(close, &QPushButton::clicked, this, &StackingWindow::reject);
    layout->addWidget(calculate);
    layout->addWidget(patternButton_);
    layout->addWidget(curveButton_);
    layout->addStretch();
    layout->addWidget(close);
    return row;
}

template <typename Event>
void StackingWindow::forward(Event event) {
    if (!model_) return;
    event(*model_);
    showModel();
}

void StackingWindow::showModel() {
    const StackingModel& m = *model_;
    const StackingInputs& in = m.inputs();
    for (size_t i = 0; i < std::size(kStackingModels); ++i) {
        if (kStackingModels[i] == m.model()) modelList_->setCurrentIndex(static_cast<int>(i));
    }
    bayButtons_[0]->setChecked(in.bays == 2);
    bayButtons_[1]->setChecked(in.bays == 4);
    for (size_t i = 0; i < std::size(kArrangements); ++i)
        arrangementButtons_[i]->setChecked(in.arrangement == kArrangements[i]);
    optimumButton_->setChecked(in.optimumSpacing);
    givenButton_->setChecked(!in.optimumSpacing);
    setFieldText(horizontalField_, in.horizontalSpacing);
    setFieldText(verticalField_, in.verticalSpacing);
    horizontalField_->setEnabled(m.spacingsGiven() && m.horizontalSpacingUsed());
    verticalField_->setEnabled(m.spacingsGiven() && m.verticalSpacingUsed());
    optimumCopy_->setEnabled(m.hasResults());
    curveBox_->setChecked(in.curve);

    QString text;
    for (const std::string& line : m.resultLines())
        text += (text.isEmpty() ? "" : "\n") + toQt(line);
    if (results_->toPlainText() != text) results_->setPlainText(text);
    showOutOfDate(results_, m.resultsStale());
    patternButton_->setEnabled(m.hasResults());
    curveButton_->setEnabled(m.hasCurve());
}

void StackingWindow::runModal(StackingModel& model) {
    model_ = &model;
    showModel();
    exec();
    model_ = nullptr;
}

}  // namespace quelmar::ui
