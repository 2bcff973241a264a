// The desktop program's windows, driven as a user would, offscreen.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

#include "commands/design_commands.h"
#include "design/design_file.h"
#include "session/session.h"
#include "support/modal_windows.h"
#include "support/sample_designs.h"
#include "support/temp_dir.h"
#include "ui/auto_optimise_window.h"
#include "ui/element_dialog.h"
#include "ui/genetic_window.h"
#include "ui/help_dialog.h"
#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui/program_look.h"
#include "ui/qt_user_interface.h"
#include "ui/table_window.h"

namespace quelmar::ui {
namespace {

using testing::answerMessage;
using testing::filterPlatformWarnings;
using testing::previousHandler;
using testing::whenModal;

void giveFocus(QWidget* widget) {
    QApplication::setActiveWindow(widget->window());
    widget->setFocus(Qt::OtherFocusReason);
}

// The program's main window over a session whose program directory is a fresh folder.
struct Program {
    testing::TempDir dir;
    QtUserInterface ui;
    Session session{ui};
    MainWindow window{session, ui};

    explicit Program(std::optional<std::string> designPath = std::nullopt) {
        startUp(session, dir.path(), designPath);
        window.show();
    }
    template <typename T>
    T* find(const QString& name) {
        return window.findChild<T*>(name);
    }
    QLineEdit* row(int k) { return find<QLineEdit>(QString("Elementlabel(%1)").arg(k)); }
    void trigger(const char* entry) { find<QAction>(entry)->trigger(); }
    void showDesign(const DesignRecord& design) {
        session.design = design;
        session.designDirty = false;
        window.showDesign();
    }
};

// One line per menu: its name and caption, then each shown entry as name=caption, "-" for a
// separator; submenus follow their menu.
void describeMenu(const QMenu* menu, QStringList& lines) {
    QStringList entries;
    QList<const QMenu*> submenus;
    for (const QAction* action : menu->actions()) {
        if (!action->isVisible()) continue;
        if (action->menu()) {
            entries << action->menu()->objectName() + "=" + action->text();
            submenus << action->menu();
        } else {
            QString entry =
                action->objectName() + "=" + (action->isSeparator() ? "-" : action->text());
            if (!action->isSeparator() && !action->isEnabled()) entry += " (off)";
            entries << entry;
        }
    }
    lines << menu->objectName() + ": " + entries.join(", ");
    for (const QMenu* submenu : submenus)
        describeMenu(submenu, lines);
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        previousHandler = qInstallMessageHandler(filterPlatformWarnings);
        applyProgramLook(*qApp);
    }

    void menuTree() {
        Program p;
        QStringList lines;
        QStringList titles;
        for (const QAction* action : p.window.menuBar()->actions()) {
            titles << action->text();
            describeMenu(action->menu(), lines);
        }
        QCOMPARE(titles, QStringList({"&File", "&Edit", "&Calculate", "&Toolbox", "&Help"}));
        const QStringList expected = {
            "Filemenu: Openmenu=&Open, Newmenu=&New, newfrommenu=New &From, savemenu=&Save, "
            "saveasmenu=Save &As, exportit=&Export, importnecmenu=&Import NEC Deck..., "
            "Printmenu=&Print, dum1=-, Exitmenu=E&xit",
            "newfrommenu: dl6wumenu=&DL6WU Long Yagi..., librarymenu=&Library...",
            "Editmenu: undomenu=&Undo (off), redomenu=&Redo (off), dumu=-, addelem=&Add Element, "
            "delelem=&Delete Element, editit=&Edit Selected, "
            "dumo=-, copytextmenu=&CopyText",
            "Calclulatemenu: basicmenu=&Basic, patternmenu=&Pattern, Sweepmenu=&Sweep, "
            "overallmenu=&Overall, pattern3dmenu=&3D Pattern, automenu=&Auto Optimise",
            "automenu: gainmenu=&Gain, fbmenu=&Front to Back, slmenu=&Pattern, "
            "Owait=&OWA Overall, resmenu=&Resonate",
            "Toolboxmenu: matchmenu=&Match, scalemenu=&Scale, effectivemenu=&Effective, "
            "boommenu=&Boom, convmenu=&Convergence Test, materialsmenu=Materials &List, "
            "drawingmenu=&Drawing, stackmenu=S&tacking, heightmenu=&Height Above Ground, dum4=-, "
            "optionmenu=&Options",
            "matchmenu: gammamenu=&Gamma, teemenu=&Tee, foldedmatchmenu=&Folded, "
            "hairmenu=&Hairpin, omegamenu=&Omega, lmatchmenu=Discrete &L, "
            "CMatchmenu=Discrete &C, dummy5=-, Nomatchmenu=&Direct Connection",
            "gammamenu: gammanocmenu=Gamma &No C, GAMMAWCmenu=&Gamma With C",
            "teemenu: teenocmenu=Tee &No C, Teewcmenu=&Tee With C",
            "effectivemenu: rectangularmenu=&Rectangular, lshapedmenu=&Lshaped, "
            "foldedeffmenu=&Folded",
            "helpmenu: helpdmenu=&Help, dum3=-, aboutmenu=&About",
        };
        QCOMPARE(lines, expected);

        // The access keys open the menus from the keyboard.
        QApplication::setActiveWindow(&p.window);
        QVERIFY(QTest::qWaitForWindowActive(&p.window));
        auto* toolbox = p.find<QMenu>("Toolboxmenu");
        QTest::keyClick(&p.window, Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(toolbox->isVisible());
        QTest::keyClick(toolbox, Qt::Key_Escape);
        QTRY_VERIFY(!toolbox->isVisible());
    }

    void labelsAfterLoad() {
        testing::TempDir files;
        DesignRecord design = testing::yagiDesign(13);
        design.title = "Thirteen";
        design.gainDb = 11.8f;
        design.frontToBackDb = 24.28f;
        design.zinReal = 11.78f;
        design.zinImag = -0.67f;
        design.boomDiameter = 0.025f;
        design.boomCorrectionFactor = 0.3116f;
        design.matchType = "Direct Connection";
        design.lineImpedance = 50;
        const std::string path = files.file("thirteen.yag");
        QVERIFY(writeDesignFile(path, design));

        Program p(path);
        const std::pair<const char*, QString> labels[] = {
            {"filebox", "FILE: " + QString::fromStdString(path)},
            {"Gainbox", "Gain: 11.8 dBd"},
            {"fbbox", "F/B: 24.28 dB"},
            {"zinbox", "Z IN: 11.78 - J 0.67 OHMS"},
            {"CalcType", ""},
            {"boombox",
             " Boom diam.  0.025 (M)    Element lengths displayed using NBS correction "
             "factor"},
            {"matchbox", "Direct Connection of Transmission Line Impedance =  50.0 Ohms"},
        };
        for (const auto& [name, text] : labels)
            QCOMPARE(p.find<QLabel>(name)->text(), text);
        QCOMPARE(p.find<QLineEdit>("titletext")->text(), QString("Thirteen"));
        QCOMPARE(p.find<QLineEdit>("freqtext")->text(), QString(" 144"));
        QCOMPARE(p.find<QGroupBox>("Frame2")->title(), toQt(twoColumnHeading()));

        // Two columns of rows: 1 to 12 on the left, 13 beside row 1.
        for (int k = 0; k < 24; ++k)
            QCOMPARE(p.row(k)->isVisible(), k < 13);
        QCOMPARE(p.row(12)->text().left(12), QString("11D       2."));
        QCOMPARE(p.row(12)->y(), p.row(0)->y());
        QVERIFY(p.row(12)->x() > p.row(0)->x() + p.row(0)->width());
        QVERIFY(p.row(11)->y() > p.row(10)->y());
        QCOMPARE(p.row(5)->toolTip(), QString("Element Details - Double Click to Edit"));
        QVERIFY(QFontInfo(p.row(5)->font()).fixedPitch());
        // Every row's text fits its box.
        const QFontMetrics metrics(p.row(0)->font());
        QVERIFY(metrics.horizontalAdvance(p.row(0)->text().trimmed()) < p.row(0)->width() - 8);

        // Edit > CopyText puts the report on the clipboard.
        p.trigger("copytextmenu");
        const QString copied = QApplication::clipboard()->text();
        QVERIFY(copied.startsWith("     Quelmar V5.2\r\n"));
        QVERIFY(copied.contains("    \t13\t\t0.908\t\t2.4\t\t0.006\r\n"));

        QString refusal;
        answerMessage(&refusal);
        Program missing(files.file("missing.yag"));
        QCOMPARE(refusal, QString("Not a QUELMAR file try again. "));
        QCOMPARE(missing.find<QLineEdit>("titletext")->text(), QString("NONE"));
    }

    void recentFilesInTheFileMenu() {
        testing::TempDir files;
        const std::string two = files.file("two.yag"), gone = files.file("gone & lost.yag");
        QVERIFY(writeDesignFile(two, testing::twoElementDesign()));
        Program p(two);
        p.session.recentFiles.push_back(gone);
        auto* file = p.find<QMenu>("Filemenu");
        emit file->aboutToShow();
        QStringList lines;
        describeMenu(file, lines);
        QCOMPARE(lines.at(0),
                 "Filemenu: Openmenu=&Open, Newmenu=&New, newfrommenu=New &From, savemenu=&Save, "
                 "saveasmenu=Save &As, exportit=&Export, importnecmenu=&Import NEC "
                 "Deck..., Printmenu=&Print, dum1=-, recentfile(0)=&1 " +
                     pathToQt(two) + ", recentfile(1)=&2 " +
                     pathToQt(files.file("gone && lost.yag")) + ", dum2=-, Exitmenu=E&xit");
        QCOMPARE(p.find<QAction>("recentfile(1)")->toolTip(), pathToQt(gone));

        QString message;
        answerMessage(&message);
        p.trigger("recentfile(1)");
        QCOMPARE(message, pathToQt("The file " + gone +
                                   " no longer exists. It was taken off the list of recent "
                                   "files."));
        emit file->aboutToShow();
        QVERIFY(!p.find<QAction>("recentfile(1)")->isVisible());
    }

    void undoAndRedoInTheEditMenu() {
        testing::TempDir files;
        const std::string path = files.file("five.yag");
        QVERIFY(writeDesignFile(path, testing::yagiDesign(5)));
        Program p(path);
        auto* undo = p.find<QAction>("undomenu");
        auto* redo = p.find<QAction>("redomenu");
        QCOMPARE(undo->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl+Z")}));
        QCOMPARE(redo->shortcuts(),
                 QList<QKeySequence>({QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));

        p.trigger("addelem");
        QCOMPARE(undo->text(), QString("&Undo Add Element"));
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());

        // The keys reach the menu even from the title, where typing opens the title's prompt.
        bool prompted = false;
        QTimer promptGuard;
        connect(&promptGuard, &QTimer::timeout, [&prompted] {
            if (auto* prompt = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
                prompted = true;
                prompt->reject();
            }
        });
        promptGuard.start(10);
        QApplication::setActiveWindow(&p.window);
        QVERIFY(QTest::qWaitForWindowActive(&p.window));
        auto* title = p.find<QLineEdit>("titletext");
        giveFocus(title);
        QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(p.session.design.elementCount, int16_t{5});
        QVERIFY(!p.session.designDirty);  // as the file holds it
        QVERIFY(!p.row(5)->isVisible());
        QCOMPARE(undo->text(), QString("&Undo"));
        QVERIFY(!undo->isEnabled());
        QCOMPARE(redo->text(), QString("&Redo Add Element"));

        QTest::keyClick(title, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(p.session.design.elementCount, int16_t{6});
        QVERIFY(p.session.designDirty);
        QVERIFY(p.row(5)->isVisible());
        p.trigger("undomenu");
        QCOMPARE(p.session.design.elementCount, int16_t{5});
        QTest::keyClick(title, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(p.session.design.elementCount, int16_t{6});
        QVERIFY(!prompted);

        // A step started from an element row names itself too.
        giveFocus(p.row(3));
        QTest::keyClick(p.row(3), Qt::Key_Delete);
        QCOMPARE(undo->text(), QString("&Undo Delete Element"));
    }

    // The file system spells paths in UTF-8, a design file its texts in Latin-1; both read
    // right in the window, in messages and in the copied report.
    void pathsAndDesignTextsReadRight() {
        testing::TempDir files;
        const std::string folder = files.file("j\xC3\xB6rg");
        QVERIFY(QDir().mkpath(pathToQt(folder)));
        DesignRecord design = testing::yagiDesign(3);
        design.title = "J\xF6rg's beam";
        const std::string path = folder + "/beam.yag";
        QVERIFY(writeDesignFile(path, design));
        const QString shownFolder =
            QString::fromStdString(files.path()) + QString::fromUtf8("jörg");

        Program p(path);
        QCOMPARE(p.find<QLineEdit>("titletext")->text(), QString::fromUtf8("Jörg's beam"));
        QCOMPARE(p.find<QLabel>("filebox")->text(), "FILE: " + shownFolder + "/beam.yag");
        p.trigger("copytextmenu");
        const QString copied = QApplication::clipboard()->text();
        QVERIFY(copied.contains("FILE: " + shownFolder + "/beam.yag "));
        QVERIFY(copied.contains(QString::fromUtf8("TITLE: Jörg's beam ")));

        QString message;
        answerMessage(&message);
        QVERIFY(!openDesignFile(p.session, folder + "/gone.yag"));
        QCOMPARE(message, "The file " + shownFolder + "/gone.yag cannot be opened.");

        QString offered;
        whenModal<QInputDialog>([&offered](QInputDialog* prompt) {
            offered = prompt->textValue();
            prompt->setTextValue(QString::fromUtf8("Jörg's yagi"));
            prompt->accept();
        });
        giveFocus(p.find<QLineEdit>("titletext"));
        QTest::keyClick(p.find<QLineEdit>("titletext"), Qt::Key_A);
        QCOMPARE(offered, QString::fromUtf8("Jörg's beam"));
        QCOMPARE(p.session.design.title, std::string("J\xF6rg's yagi"));
    }

    void elementRowEvents() {
        Program p;
        p.showDesign(testing::yagiDesign(5));

        QString heading;
        QString spacing;
        whenModal<ElementWindow>([&](ElementWindow* dialog) {
            heading = dialog->findChild<QLabel*>("ElemNumber")->text();
            spacing = dialog->findChild<QLineEdit*>("Spacetext")->text();
            dialog->findChild<QPushButton*>("Command2")->click();
        });
        QTest::mouseDClick(p.row(2), Qt::LeftButton);
        QCOMPARE(heading, QString(" Editing Director  1 (Element No. 3 )"));
        QCOMPARE(spacing, QString(" .4"));
        // Cancel changes nothing: not the design, not its changed flag, not its results.
        QVERIFY(!p.session.designDirty);
        QCOMPARE(p.session.design.lastModelName, std::string("NONE"));
        QVERIFY(!p.find<QAction>("undomenu")->isEnabled());

        whenModal<ElementWindow>(
            [&](ElementWindow* dialog) { dialog->findChild<QPushButton*>("Command1")->click(); });
        QTest::mouseDClick(p.row(2), Qt::LeftButton);
        QVERIFY(p.session.designDirty);                                    // OK marks it
        QCOMPARE(p.session.design.lastModelName, std::string("Classic"));  // recalculated
        QVERIFY(!p.find<QLabel>("Gainbox")->text().isEmpty());
        QVERIFY(p.find<QLabel>("CalcType")
                    ->toolTip()
                    .contains("\nConfirm a finished design with "
                              "NEC 2"));

        p.showDesign(testing::yagiDesign(5));
        giveFocus(p.row(3));
        whenModal<ElementWindow>([&](ElementWindow* dialog) { dialog->reject(); });
        QTest::keyClick(p.row(3), Qt::Key_Return);
        QVERIFY(!p.session.designDirty);
        QCOMPARE(p.session.design.lastModelName, std::string("NONE"));

        QTest::keyClick(p.row(3), Qt::Key_Delete);
        QCOMPARE(p.session.design.elementCount, int16_t{4});
        QVERIFY(!p.row(4)->isVisible());

        QString refusal;
        answerMessage(&refusal);
        QTest::keyClick(p.row(0), Qt::Key_Delete);
        QCOMPARE(refusal, QString("Cannot Delete Driver and Reflector"));
        QCOMPARE(p.session.design.elementCount, int16_t{4});

        // Edit > Delete Element and Edit > Edit Selected act on the control with the focus.
        giveFocus(p.row(2));
        p.trigger("delelem");
        QCOMPARE(p.session.design.elementCount, int16_t{3});
        QString prompt;
        whenModal<QInputDialog>([&](QInputDialog* dialog) {
            prompt = dialog->labelText();
            dialog->reject();
        });
        giveFocus(p.find<QLineEdit>("sourcetext"));
        p.trigger("editit");
        QCOMPARE(prompt, QString("Edit Source"));

        // Typing in the title opens its prompt; the answer becomes the title.
        QString titleDefault;
        whenModal<QInputDialog>([&](QInputDialog* dialog) {
            prompt = dialog->labelText();
            titleDefault = dialog->textValue();
            dialog->setTextValue("Renamed");
            dialog->accept();
        });
        giveFocus(p.find<QLineEdit>("titletext"));
        QTest::keyClick(p.find<QLineEdit>("titletext"), Qt::Key_A);
        QCOMPARE(prompt, QString("Edit Title"));
        QCOMPARE(titleDefault, QString("NONE"));
        QCOMPARE(p.find<QLineEdit>("titletext")->text(), QString("Renamed"));
    }

    void resultsFromBeforeAChangeAreGreyed() {
        Program p;
        p.showDesign(testing::yagiDesign(5));
        p.trigger("basicmenu");
        const QPalette standard = QApplication::palette(p.find<QLabel>("Gainbox"));
        const QColor normal = standard.color(QPalette::Active, QPalette::WindowText);
        const QColor greyed = standard.color(QPalette::Disabled, QPalette::WindowText);
        QVERIFY(normal != greyed);
        const QString tip =
            "These figures are from before the last change to the design.\n"
            "Calculate again to bring them up to date.";
        // Each result label's colour and tooltip: "normal", or "greyed" with the tooltip.
        auto marks = [&p, &normal, &greyed, &tip] {
            QStringList seen;
            for (const char* name : {"Gainbox", "fbbox", "zinbox", "CalcType"}) {
                const QLabel* label = p.find<QLabel>(name);
                const QColor colour = label->palette().color(QPalette::WindowText);
                const bool withTip = label->toolTip().startsWith(tip);
                seen << QString(name) + (colour == normal && !withTip  ? " normal"
                                         : colour == greyed && withTip ? " greyed"
                                                                       : " mixed");
            }
            return seen.join(", ");
        };
        QCOMPARE(marks(), QString("Gainbox normal, fbbox normal, zinbox normal, CalcType normal"));

        p.trigger("addelem");
        QCOMPARE(marks(), QString("Gainbox greyed, fbbox greyed, zinbox greyed, CalcType greyed"));
        QVERIFY(!p.find<QLabel>("Gainbox")->text().isEmpty());  // still there to compare with
        QVERIFY(p.find<QLabel>("CalcType")->toolTip().contains("Confirm a finished design"));

        p.trigger("undomenu");
        QCOMPARE(marks(), QString("Gainbox normal, fbbox normal, zinbox normal, CalcType normal"));
        p.trigger("redomenu");
        QCOMPARE(marks(), QString("Gainbox greyed, fbbox greyed, zinbox greyed, CalcType greyed"));
        p.trigger("basicmenu");
        QCOMPARE(marks(), QString("Gainbox normal, fbbox normal, zinbox normal, CalcType normal"));
    }

    void keyboard() {
        Program p;
        p.showDesign(testing::yagiDesign(15));
        const std::pair<const char*, QKeySequence> keys[] = {
            {"Openmenu", QKeySequence("Ctrl+O")},  {"savemenu", QKeySequence("Ctrl+S")},
            {"Printmenu", QKeySequence("Ctrl+P")}, {"helpdmenu", QKeySequence("F1")},
            {"undomenu", QKeySequence("Ctrl+Z")},
        };
        for (const auto& [name, key] : keys)
            QCOMPARE(p.find<QAction>(name)->shortcut(), key);

        // The keys work with the focus on the element table.
        QApplication::setActiveWindow(&p.window);
        QVERIFY(QTest::qWaitForWindowActive(&p.window));
        giveFocus(p.row(0));
        QString opened;
        whenModal<QDialog>([&opened](QDialog* dialog) {
            opened = dialog->metaObject()->className();
            dialog->reject();
        });
        QTest::keyClick(p.row(0), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(opened, QString("QFileDialog"));
        opened.clear();
        giveFocus(p.row(0));  // the focus comes back when the dialog has gone
        whenModal<QDialog>([&opened](QDialog* dialog) {
            opened = dialog->metaObject()->className();
            dialog->reject();
        });
        QTest::keyClick(p.row(0), Qt::Key_F1);
        QCOMPARE(opened, QString("QMessageBox"));  // no help text in this folder

        // The arrow keys move the selection through the table of 15 elements.
        giveFocus(p.row(0));
        const std::pair<Qt::Key, int> moves[] = {
            {Qt::Key_Down, 1},  {Qt::Key_Right, 13}, {Qt::Key_Right, 13},
            {Qt::Key_Down, 14}, {Qt::Key_Down, 14},  {Qt::Key_Left, 2},
            {Qt::Key_Up, 1},    {Qt::Key_Up, 0},     {Qt::Key_Up, 0},
        };
        for (const auto& [key, row] : moves) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(p.row(row)));
        }
        QCOMPARE(p.row(0)->palette().color(QPalette::Base),
                 p.row(0)->palette().color(QPalette::Highlight));
        QVERIFY(!p.session.designDirty);
    }

    void windowPlaceRemembered() {
        testing::TempDir dir;
        dir.write("quelmar.win", "QUELMAR WINDOW PLACES\r\nMain 7 5 100 100\r\n");
        QtUserInterface ui;
        Session session{ui};
        MainWindow window{session, ui};
        startUp(session, dir.path(), std::nullopt);
        window.show();
        QCOMPARE(window.pos(), QPoint(7, 5));
        window.move(10, 12);
        QVERIFY(window.close());
        const std::string places = testing::readFileText(dir.file("quelmar.win"));
        QVERIFY2(places.find("\r\nMain 10 12 ") != std::string::npos, places.c_str());

        // A place that would leave the window partly off the screen: moved just onto it.
        dir.write("quelmar.win", "QUELMAR WINDOW PLACES\r\nMain 700 -80 100 100\r\n");
        QtUserInterface otherUi;
        Session other{otherUi};
        MainWindow again{other, otherUi};
        startUp(other, dir.path(), std::nullopt);
        again.show();
        const QRect area = again.screen()->availableGeometry();
        QVERIFY(area.contains(again.frameGeometry()));
        QCOMPARE(again.frameGeometry().top(), area.top());
        QCOMPARE(again.frameGeometry().right(), area.right());
        QVERIFY(testing::readFileText(dir.file("quelmar.opt")).find("Main") == std::string::npos);
    }

    void tableWindowShowsTheTableAndWhereTheFileIs() {
        Program p;
        const TextTable table{
            "Convergence Test",
            "The table is saved in /home/ham/conv.csv",
            {"Segments", "Gain dBd", "F/B dB", "R (ohms)", "X (ohms)"},
            {{"5", "5.1", "12.5", "20.1", "-30.5"}, {"7", "5.15", "12.75", "20.2", "-30.25"}}};
        struct {
            QString title;
            QString note;
            QStringList headings;
            QStringList cells;
        } seen;
        whenModal<TableWindow>([&seen](TableWindow* window) {
            seen.title = window->windowTitle();
            seen.note = window->findChild<QLabel*>("tablenote")->text();
            auto* grid = window->findChild<QTableWidget*>("tablegrid");
            for (int c = 0; c < grid->columnCount(); ++c)
                seen.headings << grid->horizontalHeaderItem(c)->text();
            for (int r = 0; r < grid->rowCount(); ++r) {
                for (int c = 0; c < grid->columnCount(); ++c)
                    seen.cells << grid->item(r, c)->text();
            }
            window->findChild<QPushButton*>("tabledone")->click();
        });
        p.ui.showTable(table);
        QCOMPARE(seen.title, QString("Convergence Test"));
        QCOMPARE(seen.note, QString("The table is saved in /home/ham/conv.csv"));
        QCOMPARE(seen.headings,
                 QStringList({"Segments", "Gain dBd", "F/B dB", "R (ohms)", "X (ohms)"}));
        QCOMPARE(seen.cells, QStringList({"5", "5.1", "12.5", "20.1", "-30.5", "7", "5.15", "12.75",
                                          "20.2", "-30.25"}));
    }

    void elementDialogChecks() {
        Program p;
        p.showDesign(testing::yagiDesign(4));  // spacings 0, 0.2, 0.4, 0.6
        QString spacingMessage;
        bool spacingRefocused = false;
        QString lengthMessage;
        bool staysOpen = false;
        whenModal<ElementWindow>([&](ElementWindow* dialog) {
            auto* space = dialog->findChild<QLineEdit*>("Spacetext");
            auto* length = dialog->findChild<QLineEdit*>("LengthText");
            giveFocus(space);
            space->setText(".1");
            answerMessage(&spacingMessage);
            length->setFocus(Qt::TabFocusReason);
            spacingRefocused = dialog->focusWidget() == space;

            space->setText(".45");
            length->setText("0");
            answerMessage(&lengthMessage);
            dialog->findChild<QPushButton*>("Command1")->click();
            staysOpen = dialog->isVisible();
            dialog->findChild<QPushButton*>("Command2")->click();
        });
        giveFocus(p.row(2));
        QTest::keyClick(p.row(2), Qt::Key_Return);
        QCOMPARE(spacingMessage, QString("Spacing too small"));
        QVERIFY(spacingRefocused);
        QCOMPARE(lengthMessage, QString("The length must be a number greater than 0."));
        QVERIFY(staysOpen);
        QCOMPARE(p.session.design.elementSpacing[3], 0.4f);
        QCOMPARE(p.session.design.elementLength[3], 0.95f);

        // OK with good values stores them.
        whenModal<ElementWindow>([&](ElementWindow* dialog) {
            dialog->findChild<QLineEdit*>("LengthText")->setText(" .97");
            dialog->findChild<QPushButton*>("Command1")->click();
        });
        QTest::keyClick(p.row(2), Qt::Key_Return);
        QCOMPARE(p.session.design.elementLength[3], 0.97f);
        QVERIFY(p.row(2)->text().contains("0.97"));
    }

    void autoOptimisers() {
        Program p;
        p.showDesign(testing::threeElementCheck());

        // Pattern: both extra frames, the first director, the H-plane chosen, then Go.
        QString caption;
        QStringList entries;
        bool framesShown = false;
        whenModal<AutoOptimiseWindow>([&](AutoOptimiseWindow* form) {
            caption = form->windowTitle();
            auto* list = form->findChild<QComboBox*>("ElSelComb");
            for (int i = 0; i < list->count(); ++i)
                entries << list->itemText(i);
            entries << list->currentText();
            framesShown = form->findChild<QGroupBox*>("Frame2")->isVisible() &&
                          form->findChild<QGroupBox*>("Frame3")->isVisible();
            form->findChild<QRadioButton*>("EHOpt(1)")->click();
            form->findChild<QPushButton*>("GoBut")->click();
        });
        QString result;
        answerMessage(&result);
        p.trigger("slmenu");
        QCOMPARE(caption, QString("Pattern Optimisation"));
        QCOMPARE(entries, QStringList({"Ref.    ", "Drv.    ", "1D      ", "1D      "}));
        QVERIFY(framesShown);
        QVERIFY2(result.startsWith(" Initial value was ") && result.endsWith(" dB down"),
                 qPrintable(result));
        QVERIFY(p.session.designDirty);
        QVERIFY(p.session.design.elementLength[3] != testing::threeElementCheck().elementLength[3]);
        QVERIFY(p.find<QLabel>("Gainbox")->text().startsWith("Gain: "));

        // Gain: no pattern frames; the reflector's spacing is refused and the dialog stays until
        // Cancel, which changes nothing.
        p.showDesign(testing::threeElementCheck());
        QString refusal;
        bool stayed = false;
        whenModal<AutoOptimiseWindow>([&](AutoOptimiseWindow* form) {
            framesShown = !form->findChild<QGroupBox*>("Frame2")->isHidden();
            form->findChild<QComboBox*>("ElSelComb")->setCurrentIndex(0);
            form->findChild<QRadioButton*>("SpacLenOpt(1)")->click();
            answerMessage(&refusal);
            form->findChild<QPushButton*>("GoBut")->click();
            stayed = form->isVisible();
            form->findChild<QPushButton*>("Cancelbut")->click();
        });
        p.trigger("gainmenu");
        QVERIFY(!framesShown);
        QCOMPARE(refusal, QString("Can't vary Reflector Spacing, try again"));
        QVERIFY(stayed);
        QVERIFY(!p.session.designDirty);
        QCOMPARE(p.session.design.elementLength, testing::threeElementCheck().elementLength);

        // Resonate asks for the reactance and tunes the driven element to it.
        whenModal<QInputDialog>([](QInputDialog* prompt) {
            prompt->setTextValue("0");
            prompt->accept();
        });
        p.trigger("resmenu");
        QVERIFY(std::fabs(p.session.design.zinImag) < 0.5f);
        QVERIFY(p.session.designDirty);
    }

    void optionsAndHelp() {
        Program p;
        p.session.options.necSegments = 20;
        QString shown;
        bool generalPage = false;
        whenModal<OptionsDialog>([&](OptionsDialog* form) {
            shown = form->findChild<QComboBox*>("NumSegCombo")->currentText();
            generalPage = form->findChild<QRadioButton*>("Option1(0)")->isChecked() &&
                          form->findChild<QWidget*>("Frame2(0)")->isVisible();
            form->findChild<QPushButton*>("Command2")->click();
        });
        p.trigger("optionmenu");
        QCOMPARE(shown, QString(" 21"));
        QVERIFY(generalPage);
        QCOMPARE(p.session.options.necSegments, int16_t{20});  // Cancel keeps 20

        bool aboutPage = false;
        whenModal<OptionsDialog>([&](OptionsDialog* form) {
            aboutPage = form->findChild<QRadioButton*>("Option1(3)")->isChecked() &&
                        form->findChild<QWidget*>("Frame2(3)")->isVisible();
            form->findChild<QPushButton*>("Command1")->click();
        });
        p.trigger("aboutmenu");
        QVERIFY(aboutPage);
        QCOMPARE(p.session.options.necSegments, int16_t{21});  // OK stores the entry shown
        QCOMPARE(readOptions(p.dir.path()).necSegments, int16_t{21});

        QString missing;
        answerMessage(&missing);
        p.trigger("helpdmenu");
        QVERIFY(missing.contains("QM50HLP.txt is missing or cannot be read."));
        p.dir.write("QM50HLP.txt", "First line\r\nSecond line");
        QString helpText;
        whenModal<HelpDialog>([&](HelpDialog* form) {
            helpText = form->findChild<QPlainTextEdit*>("helpText1")->toPlainText();
            form->findChild<QPushButton*>("Command1")->click();
        });
        p.trigger("helpdmenu");
        QCOMPARE(helpText, QString("First line\nSecond line\n"));
    }

    void owaFormRunsAndCloses() {
        Program p;
        p.showDesign(testing::yagiDesign(5));
        p.dir.write("quelmar.gen", "WORLDSIZE = 20\r\nBREEDSIZE = 5\r\n");
        QStringList opened;
        QStringList finished;
        whenModal<GeneticWindow>([&](GeneticWindow* form) {
            auto text = [form](const char* name) {
                return form->findChild<QLineEdit*>(name)->text();
            };
            auto* command1 = form->findChild<QPushButton*>("Command1");
            auto* topten = form->findChild<QPushButton*>("topten");
            auto* abort = form->findChild<QCheckBox*>("Abortit");
            opened << form->windowTitle() << text("GenText") << text("FreqFrom") << text("FreqTo")
                   << command1->text() << QString::number(topten->isEnabled())
                   << QString::number(abort->isEnabled());
            auto* generations = form->findChild<QLineEdit*>("GenText");
            generations->selectAll();
            QTest::keyClicks(generations, "2");
            form->model().seed = 1;
            QTest::mouseClick(command1, Qt::LeftButton);
            finished << command1->text() << QString::number(topten->isEnabled())
                     << QString::number(abort->isEnabled())
                     << form->findChild<QLabel*>("Result2")->text().left(16)
                     << form->findChild<QProgressBar*>("Progress")->text();
            form->findChild<QPushButton*>("command2")->click();
        });
        const QString gainBefore = p.find<QLabel>("Gainbox")->text();
        p.trigger("Owait");
        QCOMPARE(opened, QStringList({"Genetic OWA", "10", "144", "148", "Begin", "0", "0"}));
        QCOMPARE(finished,
                 QStringList({"Continue", "1", "0", " Best Fitness = ", "2 of 2 generations"}));
        // The best variant is the design now, calculated and shown.
        QVERIFY(p.session.designDirty);
        QVERIFY(p.find<QLabel>("Gainbox")->text() != gainBefore);
    }

    void exitAndCloseQuestions() {
        Program p;
        p.trigger("Newmenu");  // New marks the design as changed
        QString question;
        answerMessage(&question, QMessageBox::No);
        p.trigger("Exitmenu");
        QCOMPARE(question, QString("Data not saved, Do you really want to exit?"));
        QVERIFY(p.window.isVisible());

        question.clear();
        answerMessage(&question, QMessageBox::No);
        QVERIFY(!p.window.close());
        QCOMPARE(question, QString("Data not saved, Do you really want to exit?"));
        QVERIFY(p.window.isVisible());

        answerMessage(&question, QMessageBox::Yes);
        QVERIFY(p.window.close());

        Program saved;
        QVERIFY(saved.window.close());  // nothing unsaved: no question
    }

    void engineWaitBlocksCommands() {
        Program p;
        p.ui.showEngineWait(true);
        auto* wait = p.window.findChild<EngineWaitWindow*>("WaitTerm");
        QVERIFY(wait && wait->isVisible());
        QCOMPARE(wait->windowTitle(), QString("Quelmar V5.2"));
        QVERIFY(wait->findChild<QLabel*>()->text() == "Working Please Wait.......");
        QVERIFY(!p.ui.engineGiveUpRequested());
        QTest::keyClick(wait, Qt::Key_Escape);
        QVERIFY(p.ui.engineGiveUpRequested());
        QVERIFY(wait->isVisible());

        p.session.engineRunning = true;
        p.trigger("addelem");
        QCOMPARE(p.session.design.elementCount, int16_t{0});
        QVERIFY(!p.window.close());
        p.session.engineRunning = false;
        p.ui.showEngineWait(false);
        QVERIFY(!wait->isVisible());
        p.trigger("addelem");
        QCOMPARE(p.session.design.elementCount, int16_t{1});
        p.ui.showEngineWait(true);
        QVERIFY(!p.ui.engineGiveUpRequested());  // a new run starts without Give Up
        p.ui.showEngineWait(false);
    }
};

}  // namespace quelmar::ui

QTEST_MAIN(quelmar::ui::MainWindowTest)
#include "main_window_test.moc"
