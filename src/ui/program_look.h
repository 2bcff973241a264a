// What every window of the desktop program shares: the text conversions, the fonts, the
// program's icon, and the arrangement of controls in twips scaled for the screen.
#pragma once

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>
#include <string>

class QApplication;
class QWidget;

namespace quelmar::ui {

// Every text the core hands over is in the system's encoding, as file paths are (the core
// converts a design's Latin-1 texts, design/text_encoding.h); so both decode as Qt decodes
// file names.
QString toQt(const std::string& text);
std::string fromQt(const QString& text);
QString pathToQt(const std::string& path);
std::string pathFromQt(const QString& path);

// A message text for display: CR LF and LF CR become one line break.
QString displayText(const std::string& text);

// The windows were laid out in twips (15 to a pixel at 96 dpi) for an 8-point interface font;
// the program shows them larger by this factor, fonts and positions alike.
inline constexpr double kInterfaceScale = 1.3;

// The program's interface font (8.25 points before scaling) and its monospaced font.
QFont interfaceFont(double points = 8.25);
QFont monospacedFont(double points);

// Sets the interface font and the program's icon for the whole application.
void applyProgramLook(QApplication& app);

QIcon programIcon();

// Converts twips into pixels of the scaled layout.
class Twips {
  public:
    explicit Twips(const QWidget* widget);
    int operator()(int twips) const;
    QRect rect(int left, int top, int width, int height) const;

  private:
    double pixelsPerTwip_;
};

}  // namespace quelmar::ui
