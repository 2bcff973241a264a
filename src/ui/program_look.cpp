#include "ui/program_look.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "design/display_texts.h"
#include "design/window_places.h"

namespace quelmar::ui {

namespace {

constexpr double kTwipsPerPixelAt96Dpi = 15;

// The largest windows, the main window and the Plot window, with a menu bar: their size in twips
// at the scale of 1. A title bar and borders do not grow with the scale.
constexpr int kLargestWindowTwipsWide = 9165;
constexpr int kLargestWindowTwipsHigh = 6135 + 330;
double chosenScale = kPreferredInterfaceScale;

}  // namespace

double interfaceScale() {
    return chosenScale;
}

QString toQt(const std::string& text) {
    return pathToQt(text);
}

std::string fromQt(const QString& text) {
    return pathFromQt(text);
}

QString pathToQt(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string pathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString displayText(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pair = i + 1 < text.size() && ((text[i] == '\r' && text[i + 1] == '\n') ||
                                                  (text[i] == '\n' && text[i + 1] == '\r'));
        if (pair) {
            shown += '\n';
            ++i;
        } else {
            shown += text[i];
        }
    }
    return toQt(shown);
}

QFont interfaceFont(double points) {
    QFont font("Liberation Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points * interfaceScale());
    return font;
}

QFont monospacedFont(double points) {
    QFont font;
    font.setFamilies({"Liberation Mono", "Courier New", "DejaVu Sans Mono"});
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(points * interfaceScale());
    return font;
}

QRect availableArea(const QWidget* window) {
    const QScreen* screen =
        window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void applyProgramLook(QApplication& app) {
    const QRect area = availableArea(nullptr);
    const double dpiScale = QGuiApplication::primaryScreen()
                                ? QGuiApplication::primaryScreen()->logicalDotsPerInch() / 96.0
                                : 1.0;
    chosenScale = fittingInterfaceScale({area.x(), area.y(), area.width(), area.height()},
                                        dpiScale * kLargestWindowTwipsWide / kTwipsPerPixelAt96Dpi,
                                        dpiScale * kLargestWindowTwipsHigh / kTwipsPerPixelAt96Dpi,
                                        kFrameAllowanceWide, kFrameAllowanceHigh);
    app.setFont(interfaceFont());
    app.setWindowIcon(programIcon());
}

void showOutOfDate(QWidget* figures, bool outOfDate) {
    // The text colours of a disabled widget.
    const QPalette standard = QApplication::palette(figures);
    QPalette palette = figures->palette();
    const QPalette::ColorGroup group = outOfDate ? QPalette::Disabled : QPalette::Active;
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
        palette.setColor(role, standard.color(group, role));
    figures->setPalette(palette);
    figures->setToolTip(outOfDate ? displayText(kResultsOutOfDateTip) : QString());
}

void resizeWithinScreen(QWidget* window, QSize wanted) {
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : window;
    const QRect area = availableArea(owner);
    window->resize(wanted.boundedTo(
        QSize(area.width() - kFrameAllowanceWide, area.height() - kFrameAllowanceHigh)));
}

QIcon programIcon() {
    // A five-element Yagi seen from above: the boom and its elements, on a sky-blue tile.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 96, 160));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10, 32), QPointF(54, 32));
    const double halfLengths[] = {22, 20, 17, 15, 13};
    for (int i = 0; i < 5; ++i) {
        const double x = 12 + i * 10;
        painter.drawLine(QPointF(x, 32 - halfLengths[i]), QPointF(x, 32 + halfLengths[i]));
    }
    painter.end();
    return QIcon(pixmap);
}

Twips::Twips(const QWidget* widget) {
    const QScreen* screen =
        widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    pixelsPerTwip_ = interfaceScale() * dpi / 96.0 / kTwipsPerPixelAt96Dpi;
}

int Twips::operator()(int twips) const {
    return static_cast<int>(std::lround(twips * pixelsPerTwip_));
}

QRect Twips::rect(int left, int top, int width, int height) const {
    const int x = (*this)(left);
    const int y = (*this)(top);
    return QRect(x, y, (*this)(left + width) - x, (*this)(top + height) - y);
}

}  // namespace quelmar::ui
