#include "ui/genetic_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "commands/genetic_optimiser.h"
#include "session/session.h"
#include "ui/program_look.h"

namespace quelmar::ui {

GeneticWindow::GeneticWindow(Session& session, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      session_(session) {
    setObjectName("OWAForm");
    setWindowTitle(kGeneticWindowTitle);
    const Twips twips(this);
    setFixedSize(twips(6255), twips(3720));

    auto label = [&](const char* name, const char* caption, QRect geometry) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(name);
        l->setGeometry(geometry);
        return l;
    };
    auto field = [&](const char* name, QRect geometry, std::string GeneticWindowModel::*text) {
        auto* f = new QLineEdit(this);
        f->setObjectName(name);
        f->setGeometry(geometry);
        connect(f, &QLineEdit::textEdited, this,
                [this, text](const QString& typed) { model_.*text = fromQt(typed); });
        return f;
    };
    auto button = [&](const char* name, const char* caption, QRect geometry) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(geometry);
        b->setAutoDefault(false);
        return b;
    };

    label("Label1", "Number of Generations", twips.rect(120, 240, 2175, 285));
    generationsField_ =
        field("GenText", twips.rect(2400, 240, 975, 285), &GeneticWindowModel::genText);
    label("Label2(0)", "Frequency From (MHz)", twips.rect(120, 720, 2175, 285));
    lowFrequencyField_ =
        field("FreqFrom", twips.rect(2400, 720, 975, 285), &GeneticWindowModel::freqFrom);
    label("Label2(1)", "Frequency To  (MHz)", twips.rect(120, 1200, 2175, 285));
    highFrequencyField_ =
        field("FreqTo", twips.rect(2400, 1200, 975, 285), &GeneticWindowModel::freqTo);

    beginButton_ = button("Command1", kBeginCaption, twips.rect(3600, 180, 1215, 405));
    beginButton_->setDefault(true);
    saveTopTenButton_ = button("topten", "Save top 10", twips.rect(4920, 180, 1215, 405));
    abortBox_ = new QCheckBox("Abort", this);
    abortBox_->setObjectName("Abortit");
    abortBox_->setGeometry(twips.rect(3600, 720, 1215, 285));
    closeButton_ = button("command2", "Close", twips.rect(4920, 660, 1215, 405));

    result1Label_ = label("Result1", "", twips.rect(120, 1680, 6015, 285));
    result2Label_ = label("Result2", "", twips.rect(120, 1980, 6015, 285));
    timeToGoLabel_ = label("Timetogo", "", twips.rect(120, 2280, 6015, 285));
    progress_ = new QProgressBar(this);
    progress_->setObjectName("Progress");
    progress_->setGeometry(twips.rect(120, 2700, 6015, 300));
    refusedLabel_ = label("Refused", "", twips.rect(120, 3120, 6015, 285));

    connect(beginButton_, &QPushButton::clicked, this, &GeneticWindow::begin);
    connect(saveTopTenButton_, &QPushButton::clicked, this, [this] { saveTopTen(session_); });
    connect(abortBox_, &QCheckBox::toggled, this, [this](bool on) { model_.abortTicked = on; });
    connect(closeButton_, &QPushButton::clicked, this, &GeneticWindow::reject);

    loadGeneticWindow(session_, model_);
    showModel();
}

void GeneticWindow::showModel() {
    const bool idle = !model_.running;
    const std::pair<QLineEdit*, const std::string*> fields[] = {
        {generationsField_, &model_.genText},
        {lowFrequencyField_, &model_.freqFrom},
        {highFrequencyField_, &model_.freqTo}};
    for (const auto& [edit, text] : fields) {
        if (edit->text() != toQt(*text)) edit->setText(toQt(*text));
        edit->setReadOnly(!idle);
    }
    beginButton_->setText(toQt(model_.command1Caption));
    beginButton_->setEnabled(idle);
    saveTopTenButton_->setEnabled(model_.toptenEnabled && idle);
    abortBox_->setEnabled(model_.abortEnabled);
    {
        const QSignalBlocker quiet(abortBox_);
        abortBox_->setChecked(model_.abortTicked);
    }
    result1Label_->setText(toQt(model_.result1));
    result2Label_->setText(toQt(model_.result2));
    timeToGoLabel_->setText(toQt(model_.timeToGo));
    progress_->setRange(0, std::max(1, model_.generationsAsked));
    progress_->setValue(model_.generationsDone);
    // No count before the first run.
    progress_->setTextVisible(model_.running || !model_.result1.empty());
    progress_->setFormat(
        QString("%1 of %2 generations").arg(model_.generationsDone).arg(model_.generationsAsked));
    refusedLabel_->setText(toQt(model_.refusedText));
}

void GeneticWindow::begin() {
    runGeneticOptimiser(session_, model_, [this] {
        showModel();
        repaint();
    });
    showModel();
    if (model_.closeRequested) closeWindow();
}

void GeneticWindow::closeWindow() {
    closeGeneticWindow(model_);
    showModel();
    QDialog::reject();
}

void GeneticWindow::reject() {
    if (model_.running) {
        model_.closeRequested = true;  // the run stops, then the window closes
        return;
    }
    closeWindow();
}

void GeneticWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

}  // namespace quelmar::ui
