// The matcher window, opened from the main window's menu and driven as a user would, offscreen.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "commands/design_commands.h"
#include "design/design_file.h"
#include "session/session.h"
#include "support/modal_windows.h"
#include "support/sample_designs.h"
#include "support/temp_dir.h"
#include "ui/main_window.h"
#include "ui/matcher_window.h"
#include "ui/program_look.h"
#include "ui/qt_user_interface.h"

namespace quelmar::ui {
namespace {

using testing::filterPlatformWarnings;
using testing::previousHandler;
using testing::whenModal;

// How many pixels of the picture are not white.
int inkOf(QWidget* picture) {
    QImage image(picture->size(), QImage::Format_RGB32);
    picture->render(&image);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
    }
    return count;
}

// The main window over a 5-element design whose driven element is cut to the given length:
// 0.96 m is capacitive, 1.0 m inductive.
struct Program {
    testing::TempDir dir;
    QtUserInterface ui;
    Session session{ui};
    MainWindow window{session, ui};

    explicit Program(float drivenLength) {
        startUp(session, dir.path(), std::nullopt);
        session.design = testing::yagiDesign(5);
        session.design.elementLength[2] = drivenLength;
        session.designDirty = false;
        window.showDesign();
        window.show();
    }
};

}  // namespace

class MatcherWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        previousHandler = qInstallMessageHandler(filterPlatformWarnings);
        applyProgramLook(*qApp);
    }

    void opensCalculatesAndKeepsTheMatch() {
        Program program(0.96f);
        struct {
            QString caption;
            QStringList shown;
            bool gammaChosen = false;
            int inkBefore = 0;
            int inkAfter = 0;
            bool adjustShown = true;
            QSize copied;
        } seen;
        whenModal<MatcherWindow>([&seen](MatcherWindow* window) {
            seen.caption = window->windowTitle();
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if ((w->objectName().startsWith("Text1") || w->objectName() == "Check1") &&
                    w->isVisible()) {
                    seen.shown << w->objectName();
                }
            }
            seen.shown.sort();
            seen.gammaChosen = window->findChild<QRadioButton*>("Option1(5)")->isChecked();
            seen.inkBefore = inkOf(window->picture());
            // A new feed line typed into its field, then Enter, which presses Calculate.
            auto* line = window->findChild<QLineEdit*>("Text1(0)");
            QApplication::setActiveWindow(window);
            line->setFocus(Qt::OtherFocusReason);
            line->selectAll();
            QTest::keyClicks(line, "75");
            QTest::keyClick(line, Qt::Key_Return);
            seen.inkAfter = inkOf(window->picture());
            seen.adjustShown = window->findChild<QPushButton*>("Command4")->isVisible();
            window->findChild<QAction*>("copymenu")->trigger();
            seen.copied = QApplication::clipboard()->image().size();
            window->findChild<QPushButton*>("Command1")->click();
        });
        program.window.findChild<QAction*>("GAMMAWCmenu")->trigger();

        QCOMPARE(seen.caption, QString("Quelmar V5.2 Yagi Matcher"));
        QCOMPARE(seen.shown, QStringList({"Text1(0)", "Text1(1)", "Text1(2)"}));
        QVERIFY(seen.gammaChosen);
        QVERIFY(seen.inkAfter > seen.inkBefore);  // the result lines
        QVERIFY(!seen.adjustShown);
        QVERIFY(seen.copied.width() >= 345 && seen.copied.height() >= 209);
        const DesignRecord& d = program.session.design;
        QCOMPARE(d.matchType, std::string("GAMMA"));
        QCOMPARE(d.lineImpedance, 75.0f);
        QVERIFY(d.matchParam4 > 0);
        QVERIFY(program.session.designDirty);

        // The match is one step of Edit > Undo.
        auto* undo = program.window.findChild<QAction*>("undomenu");
        QCOMPARE(undo->text(), QString("&Undo Match"));
        undo->trigger();
        QCOMPARE(d.matchType, std::string());
        QCOMPARE(d.lineImpedance, 0.0f);
    }

    void adjustsTheDriverAndCancelPutsItBack() {
        Program program(0.96f);
        program.session.design.matchType = "CMATCH";
        const DesignRecord before = program.session.design;
        struct {
            bool adjustShown = false;
            float retuned = 0;
            bool adjustShownAfter = true;
            float spacing = 0;
            bool focusInField = true;
        } seen;
        Program* p = &program;
        whenModal<MatcherWindow>([&seen, p](MatcherWindow* window) {
            // Enter in a field calculates; one click on the adjust button then retunes.
            auto* spacing = window->findChild<QLineEdit*>("Text1(2)");
            QApplication::setActiveWindow(window);
            spacing->setFocus(Qt::OtherFocusReason);
            spacing->selectAll();
            QTest::keyClicks(spacing, "0.05");
            QTest::keyClick(spacing, Qt::Key_Return);
            seen.spacing = p->session.design.matchParam2;
            seen.focusInField = spacing->hasFocus();
            auto* adjust = window->findChild<QPushButton*>("Command4");
            seen.adjustShown = adjust->isVisible();
            QTest::mouseClick(adjust, Qt::LeftButton);
            seen.retuned = p->session.design.elementLength[2];
            seen.adjustShownAfter = adjust->isVisible();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        program.window.findChild<QAction*>("hairmenu")->trigger();

        QCOMPARE(seen.spacing, 0.05f);
        QVERIFY(!seen.focusInField);
        QVERIFY(seen.adjustShown);
        QVERIFY(seen.retuned != 0.96f);
        QVERIFY(!seen.adjustShownAfter);
        QCOMPARE(designFileText(program.session.design), designFileText(before));
        QVERIFY(!program.session.designDirty);
        QVERIFY(!program.window.findChild<QAction*>("undomenu")->isEnabled());  // no step
    }
};

}  // namespace quelmar::ui

QTEST_MAIN(quelmar::ui::MatcherWindowTest)
#include "matcher_window_test.moc"
