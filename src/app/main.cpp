// quelmar [design.yag]: the desktop program.
#include <QApplication>
#include <QFile>
#include <optional>
#include <string>

#include "commands/design_commands.h"
#include "session/session.h"
#include "ui/main_window.h"
#include "ui/program_look.h"
#include "ui/qt_user_interface.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);  // takes Qt's own options out of argv
    quelmar::ui::applyProgramLook(app);

    quelmar::ui::QtUserInterface ui;
    quelmar::Session session(ui);
    quelmar::ui::MainWindow window(session, ui);

    const std::string appDir =
        quelmar::ui::pathFromQt(QCoreApplication::applicationDirPath()) + "/";
    std::optional<std::string> designPath;
    if (argc > 1) designPath = argv[1];
    quelmar::startUp(session, appDir, designPath);
    window.show();
    return app.exec();
}
