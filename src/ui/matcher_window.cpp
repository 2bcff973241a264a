#include "ui/matcher_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

#include "matching/match_schematics.h"
#include "render/canvas_renderer.h"
#include "ui/printing.h"
#include "ui/program_look.h"
#include "ui/qt_user_interface.h"

namespace quelmar::ui {

namespace {

constexpr const char* kFieldLabels[kMatcherFieldCount] = {
    "Z in (Ohms) :", "Diam (M) :", "Spacing(M):", "C2 (pF):"};

// Prints an image of the whole window, as large as the page allows, through the print dialog;
// false when the printer could not be started.
bool printWindowImage(QWidget* window) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!askForPrinter(printer, window, "quelmar-matcher.pdf")) return true;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QRect page = painter.viewport();
    const double scale = std::min(static_cast<double>(page.width()) / window->width(),
                                  static_cast<double>(page.height()) / window->height());
    painter.scale(scale, scale);
    // The widgets paint themselves on the printer, the picture through the renderer: sharp at the
    // printer's resolution.
    window->render(&painter);
    painter.end();
    return true;
}

}  // namespace

MatcherPicture::MatcherPicture(QWidget* parent) : QWidget(parent) {
    setObjectName("Picture1");
}

void MatcherPicture::show(const Canvas* canvas) {
    canvas_ = canvas;
    update();
}

void MatcherPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (canvas_) render::paintCanvas(painter, *canvas_, QRectF(rect()));
}

MatcherWindow::MatcherWindow(UserInterface& ui, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui_(ui) {
    setObjectName("matchme");
    setWindowTitle("Quelmar V5.2 Yagi Matcher");
    QMenuBar* bar = buildMenuBar();

    // The controls stand where the window's twips put them.
    auto* body = new QWidget(this);
    const Twips twips(this);
    body->setFixedSize(twips(6990), twips(4560));
    picture_ = new MatcherPicture(body);
    picture_->setGeometry(twips.rect(0, 0, 5175, 3135));
    buildFields(body, twips);
    buildAdjustControls(body, twips);
    buildKindButtons(body, twips);
    buildButtons(body, twips);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(bar);
    layout->addWidget(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (owner) {
        adjustSize();
        move(owner->geometry().center() - rect().center());
    }
}

QMenuBar* MatcherWindow::buildMenuBar() {
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu("&File");
    file->setObjectName("filemenu");
    QAction* printAction = file->addAction("&Print");
    printAction->setObjectName("printmenu");
    connect(printAction, &QAction::triggered, this, &MatcherWindow::print);
    QMenu* edit = bar->addMenu("&Edit");
    edit->setObjectName("editmenu");
    QAction* copyAction = edit->addAction("&Copy");
    copyAction->setObjectName("copymenu");
    connect(copyAction, &QAction::triggered, this, &MatcherWindow::copyPicture);
    return bar;
}

void MatcherWindow::buildFields(QWidget* body, const Twips& twips) {
    auto* valuesLabel = new QLabel("Enter Required Values", body);
    valuesLabel->setObjectName("Label2");
    valuesLabel->setGeometry(twips.rect(5280, 0, 1695, 285));
    for (int i = 0; i < kMatcherFieldCount; ++i) {
        const int y = 360 + 360 * i;
        labels_[i] = new QLabel(kFieldLabels[i], body);
        labels_[i]->setObjectName(QString("Label1(%1)").arg(i));
        labels_[i]->setGeometry(twips.rect(5280, y, 960, 285));
        fields_[i] = new QLineEdit(body);
        fields_[i]->setObjectName(QString("Text1(%1)").arg(i));
        fields_[i]->setGeometry(twips.rect(6240, y, 735, 285));
        fields_[i]->installEventFilter(this);
    }
}

void MatcherWindow::buildAdjustControls(QWidget* body, const Twips& twips) {
    autoAdjustBox_ = new QCheckBox("Auto Adjust Driver", body);
    autoAdjustBox_->setObjectName("Check1");
    autoAdjustBox_->setGeometry(twips.rect(5280, 1920, 1695, 285));
    connect(autoAdjustBox_, &QCheckBox::clicked, this,
            [this] { forward(&MatcherModel::clickAutoAdjust); });

    // The caption wraps onto two lines, as the button is narrow.
    adjustButton_ = new QPushButton(body);
    adjustButton_->setObjectName("Command4");
    adjustButton_->setAccessibleName("Adjust Driver for desired value");
    adjustButton_->setGeometry(twips.rect(5280, 2280, 1695, 615));
    adjustButton_->setAutoDefault(false);
    auto* caption = new QLabel("Adjust Driver for desired value", adjustButton_);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignCenter);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* captionLayout = new QHBoxLayout(adjustButton_);
    captionLayout->addWidget(caption);
    adjustButton_->hide();
    connect(adjustButton_, &QPushButton::clicked, this,
            [this] { forward(&MatcherModel::adjustDriver); });
}

void MatcherWindow::buildKindButtons(QWidget* body, const Twips& twips) {
    auto* kindFrame = new QGroupBox("Match Type", body);
    kindFrame->setObjectName("Frame1");
    kindFrame->setGeometry(twips.rect(0, 3120, 6975, 855));
    // Two kinds to a column, one above the other.
    constexpr int columns[] = {120, 1200, 2400, 3600, 4920};
    for (int i = 0; i < kMatcherKindCount; ++i) {
        kindButtons_[i] = new QRadioButton(kMatcherKinds[i].caption, kindFrame);
        kindButtons_[i]->setObjectName(QString("Option1(%1)").arg(i));
        const int right = i / 2 + 1 < 5 ? columns[i / 2 + 1] : 6900;
        kindButtons_[i]->setGeometry(
            twips.rect(columns[i / 2], i % 2 == 0 ? 240 : 480, right - columns[i / 2] - 60, 240));
        connect(kindButtons_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on && model_) forward([i](MatcherModel& m) { m.selectKind(i); });
        });
    }
}

void MatcherWindow::buildButtons(QWidget* body, const Twips& twips) {
    auto button = [body, &twips](const char* caption, const char* name, int x) {
        auto* b = new QPushButton(caption, body);
        b->setObjectName(name);
        b->setGeometry(twips.rect(x, 4080, 1215, 375));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* cancelButton = button("Cancel", "Command2", 120);
    QPushButton* calculateButton = button("Calculate", "Command3", 3000);
    QPushButton* okButton = button("OK", "Command1", 5640);
    calculateButton->setDefault(true);
    connect(cancelButton, &QPushButton::clicked, this, &MatcherWindow::reject);
    connect(calculateButton, &QPushButton::clicked, this, [this, calculateButton] {
        takeFocusedField(calculateButton);
        forward(&MatcherModel::calculate);
    });
    connect(okButton, &QPushButton::clicked, this, [this, okButton] {
        takeFocusedField(okButton);
        forward(&MatcherModel::ok);
    });
}

void MatcherWindow::runModal(MatcherModel& model) {
    model_ = &model;
    shownDrawing_ = -1;
    showModel();
    if (!model.closed()) exec();
    model_ = nullptr;
}

template <typename Event>
void MatcherWindow::forward(Event event) {
    if (!model_) return;
    std::invoke(event, *model_);
    showModel();
}

void MatcherWindow::showModel() {
    if (!model_) return;
    const MatcherModel& m = *model_;
    picture_->show(&m.picture());
    const bool rewrite = m.drawingCount() != shownDrawing_;
    shownDrawing_ = m.drawingCount();
    for (int i = 0; i < kMatcherFieldCount; ++i) {
        labels_[i]->setVisible(m.fieldShown(i));
        fields_[i]->setVisible(m.fieldShown(i));
        if (rewrite) fields_[i]->setText(toQt(m.fieldText(i)));
    }
    autoAdjustBox_->setVisible(m.autoAdjustShown());
    autoAdjustBox_->setChecked(m.autoAdjust());
    adjustButton_->setVisible(m.adjustButtonShown());
    const int selected = m.selectedKind();
    if (selected >= 0 && selected < kMatcherKindCount && !kindButtons_[selected]->isChecked()) {
        MatcherModel* model = model_;
        model_ = nullptr;  // a selection the model made is no click
        kindButtons_[selected]->setChecked(true);
        model_ = model;
    }
    if (m.closed()) done(QDialog::Accepted);
}

void MatcherWindow::takeFocusedField(QPushButton* pressed) {
    for (int i = 0; i < kMatcherFieldCount; ++i) {
        if (!fields_[i]->hasFocus()) continue;
        if (model_) model_->leaveField(i, fromQt(fields_[i]->text()));
        // The focus moves to the button as a click would have moved it: the field has been left,
        // and the adjust button shown by Calculate is not hidden again by the first click on it.
        pressed->setFocus(Qt::OtherFocusReason);
    }
}

void MatcherWindow::reject() {
    if (model_) {
        forward(&MatcherModel::cancel);
        return;
    }
    QDialog::reject();
}

bool MatcherWindow::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < kMatcherFieldCount; ++i) {
        if (watched != fields_[i]) continue;
        if (event->type() == QEvent::FocusIn) {
            forward([i](MatcherModel& m) { m.enterField(i); });
        } else if (event->type() == QEvent::FocusOut) {
            // A message box or a menu over the window leaves the field its focus.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                const std::string text = fromQt(fields_[i]->text());
                forward([i, text](MatcherModel& m) { m.leaveField(i, text); });
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MatcherWindow::print() {
    if (!printWindowImage(this)) ui_.message(kPrinterNotStarted);
}

void MatcherWindow::copyPicture() {
    if (!model_) return;
    // What the window shows, pixel for pixel.
    const Canvas& canvas = model_->picture();
    const QRectF shown = render::fittedRect(canvas, QRectF(picture_->rect()));
    render::copyPictureToClipboard(canvas, shown.width() / canvas.pixelWidth());
}

}  // namespace quelmar::ui
