// What every window of the desktop program shares: the text conversions, the fonts, the
// program's icon, and the arrangement of controls in twips scaled for the screen.
#pragma once

#include <QFont>
#include <QIcon>
#include <QRect>
#include <QSize>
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
// the program shows them larger by this factor, fonts and positions alike: 1.3 where the screen
// has room, less on a small screen or at a large display scale, so that every window fits
// (chosen by applyProgramLook).
double interfaceScale();

// The program's interface font (8.25 points before scaling) and its monospaced font.
QFont interfaceFont(double points = 8.25);
QFont monospacedFont(double points);

// Chooses the interface scale for the primary screen, then sets the interface font and the
// program's icon for the whole application.
void applyProgramLook(QApplication& app);

// The free area of the screen a window stands on (or would stand on), in logical pixels.
QRect availableArea(const QWidget* window);

// What a title bar and borders add to a window's inside, as far as the program allows for them
// before the window manager has framed the window.
inline constexpr int kFrameAllowanceWide = 16;
inline constexpr int kFrameAllowanceHigh = 40;

QIcon programIcon();

// Greys the figures of a label or a read-only text box, with kResultsOutOfDateTip as its tooltip,
// while they belong to inputs that have changed since; the widget stays enabled for its tooltip.
void showOutOfDate(QWidget* figures, bool outOfDate);

// Resizes a window to the size it wants, within the free area of its screen.
void resizeWithinScreen(QWidget* window, QSize wanted);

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
