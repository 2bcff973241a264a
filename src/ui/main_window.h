// MainWindow, the program's main window (object name Quelmar5): the design's header, results and
// element table, and the menu bar from which every command starts.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>

#include "design/display_texts.h"
#include "design/recent_files.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;

namespace quelmar {
struct Session;
}

namespace quelmar::ui {

class ElementWindow;
class QtUserInterface;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Builds the window over the session and makes it the owner of the session's dialogs.
    MainWindow(Session& session, QtUserInterface& ui);
    ~MainWindow() override;

    // Writes every text of the window from the design and the options (refreshDisplay).
    void showDesign();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void buildControls();
    void buildMenus();
    // A menu of the menu bar or a submenu of a menu, named name.
    QMenu* addMenu(QWidget* parent, const char* caption, const char* name);
    void buildFileMenu(QMenu* file);
    void buildEditMenu(QMenu* edit);
    void buildCalculateMenu(QMenu* calculate);
    void buildToolboxMenu(QMenu* toolbox);
    void buildHelpMenu(QMenu* help);
    QAction* addEntry(QMenu* menu, const char* caption, const char* name,
                      std::function<void()> command);
    void addSeparator(QMenu* menu, const char* name);
    // Runs a command unless the NEC engine is still working.
    void run(const std::function<void()>& command);
    // The command as one step of Edit > Undo, named name ("Undo Scale").
    std::function<void()> undoable(const char* name, std::function<void()> command);
    // Edit > Undo and Redo name the step they would take back or do again.
    void showUndoEntries();
    // As large as the window's content where the screen has room, otherwise the screen's free
    // area (the content then scrolls); placed where it stood last, within the screen.
    void fitToScreen();
    void placeOnScreen();
    // Greys the result labels, with a tooltip, when they no longer belong to the design.
    void showResultsOutOfDate(bool outOfDate, const std::string& modelAdvice);
    bool headerFieldEvent(QLineEdit* field, QEvent* event);
    bool elementRowEvent(int row, QEvent* event);
    void sendKeyToFocusedControl(int key);
    // The File menu's recent files, from the session's list (each time the menu opens).
    void showRecentFiles();
    void showOptions(int page);
    void showHelp();
    void showGeneticOptimiser();
    void exitProgram();

    Session& session_;
    QtUserInterface& ui_;
    ElementWindow* elementWindow_ = nullptr;
    bool exitConfirmed_ = false;
    bool placed_ = false;  // put in its place on the screen when first shown

    QWidget* body_ = nullptr;  // the controls, at their fixed places
    QGroupBox* headerFrame_ = nullptr;
    QGroupBox* elementsFrame_ = nullptr;
    QGroupBox* boomFrame_ = nullptr;
    QLineEdit* titleField_ = nullptr;
    QLineEdit* sourceField_ = nullptr;
    QLineEdit* commentField_ = nullptr;
    QLineEdit* frequencyField_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    QLabel* lastSavedLabel_ = nullptr;
    QLabel* mhzLabel_ = nullptr;
    QLabel* gainLabel_ = nullptr;
    QLabel* frontToBackLabel_ = nullptr;
    QLabel* modelLabel_ = nullptr;
    QLabel* impedanceLabel_ = nullptr;
    QLabel* efficiencyLabel_ = nullptr;
    QLabel* boomLabel_ = nullptr;
    QLabel* matchLabel_ = nullptr;
    std::array<QLineEdit*, kElementRows> elementRows_{};
    std::array<QAction*, kMaxRecentFiles> recentEntries_{};
    QAction* recentSeparator_ = nullptr;
    QAction* undoEntry_ = nullptr;
    QAction* redoEntry_ = nullptr;
};

}  // namespace quelmar::ui
