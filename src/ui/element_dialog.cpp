#include "ui/element_dialog.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/program_look.h"

namespace quelmar::ui {

namespace {

constexpr const char* kNotes =
    "1/. All Dimensions are in Metres                     2/.Spaces are measured from the "
    "Reflector  3/.Lengths DO include any Boom Corrections  4/.Diameters DO NOT include any auto "
    "Corrections, they may however be set using various tools. ";

}  // namespace

ElementWindow::ElementWindow(Session& session, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      session_(session) {
    setObjectName("EBrowser");
    setWindowTitle("Element Browser");
    const Twips twips(this);
    QFont bold = font();
    bold.setBold(true);
    auto label = [&](const char* name, const char* caption, QRect geometry, bool isBold) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(name);
        l->setGeometry(geometry);
        if (isBold) l->setFont(bold);
        return l;
    };
    auto field = [&](const char* name, QRect geometry) {
        auto* f = new QLineEdit(this);
        f->setObjectName(name);
        f->setGeometry(geometry);
        return f;
    };
    constexpr const char* kHeadings = "   Spacing             Length            Diameter";
    elementNumber_ = label("ElemNumber", "", twips.rect(120, 120, 4935, 285), true);
    QLabel* headings = label("Label1", kHeadings, twips.rect(120, 480, 4935, 255), true);

    // Each field stands under its word of the headings line, whatever the font's widths.
    const QFontMetrics boldMetrics(bold);
    const QString headingText(kHeadings);
    const int indent = boldMetrics.horizontalAdvance("   ");
    auto wordLeft = [&](const char* word) {
        return headings->x() +
               boldMetrics.horizontalAdvance(headingText.left(headingText.indexOf(word))) - indent;
    };
    const int lengthLeft = wordLeft("Length");
    const int diameterLeft = wordLeft("Diameter");
    const int fieldWidth =
        std::min(lengthLeft - headings->x(), diameterLeft - lengthLeft) - twips(90);
    const int fieldTop = twips(780);
    const int fieldHeight = twips(285);
    spacingField_ = field("Spacetext", QRect(headings->x(), fieldTop, fieldWidth, fieldHeight));
    lengthField_ = field("LengthText", QRect(lengthLeft, fieldTop, fieldWidth, fieldHeight));
    diameterField_ = field("DiamText", QRect(diameterLeft, fieldTop, fieldWidth, fieldHeight));

    // The notes are as wide as the first note with its trailing blanks, so that each of the
    // later notes starts on a line of its own or follows on where the line leaves room.
    label("Label3", "Notes:", twips.rect(120, 1200, 975, 255), true);
    QLabel* notes = label("Label2", kNotes, QRect(), false);
    notes->setWordWrap(true);
    notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QString notesText(kNotes);
    const int notesWidth =
        std::max(diameterField_->geometry().right() - headings->x(),
                 notes->fontMetrics().horizontalAdvance(notesText.left(notesText.indexOf("2/."))) +
                     twips(30));
    notes->setGeometry(headings->x(), twips(1440), notesWidth, notes->heightForWidth(notesWidth));

    const int width = headings->x() * 2 + notesWidth;
    const int buttonTop = notes->geometry().bottom() + twips(240);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("Command1");
    ok->setGeometry(width / 2 - twips(1335), buttonTop, twips(1215), twips(375));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("Command2");
    cancel_->setGeometry(width / 2 + twips(120), buttonTop, twips(1215), twips(375));
    cancel_->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &ElementWindow::ok);
    connect(cancel_, &QPushButton::clicked, this, &ElementWindow::reject);  // Escape too

    spacingField_->installEventFilter(this);
    setFixedSize(width, buttonTop + twips(375 + 240));
}

bool ElementWindow::runModal(const ElementDialogTexts& texts) {
    element_ = texts.element;
    elementNumber_->setText(toQt(texts.heading));
    spacingField_->setReadOnly(!texts.spacingEditable);
    spacingField_->setText(toQt(texts.spacing));
    lengthField_->setText(toQt(texts.length));
    diameterField_->setText(toQt(texts.diameter));
    QLineEdit* first = texts.spacingEditable ? spacingField_ : lengthField_;
    first->setFocus();
    first->selectAll();
    return exec() == QDialog::Accepted;
}

bool ElementWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == spacingField_ && event->type() == QEvent::FocusOut && isVisible()) {
        // Leaving the field for another control of the dialog checks the spacing; a message
        // box or another window taking the focus, or Cancel, does not.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        const bool toAnotherControl =
            reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (toAnotherControl && QApplication::focusWidget() != cancel_ &&
            !checkSpacingField(session_, element_, fromQt(spacingField_->text()))) {
            spacingField_->setFocus();
            spacingField_->selectAll();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ElementWindow::ok() {
    if (acceptElementDialog(session_, element_, fromQt(spacingField_->text()),
                            fromQt(lengthField_->text()), fromQt(diameterField_->text()))) {
        accept();
    }
}

}  // namespace quelmar::ui
