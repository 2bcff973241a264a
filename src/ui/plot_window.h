// PlotWindow (object name Plot): the modal window that shows a drawn plot. File: Export to CSV,
// Save Picture..., Print, Done; Edit: Copy (Ctrl+C); a click on the picture tells where it lies and
// what it stands for. A plot of the modern style instead reads out what the pointer stands for in
// the window's status line as the mouse moves, and a click pins a marker with that read-out on
// the picture (a click off the plot's frames takes it away); Save Picture, Print and Copy take
// the marker with the picture. On a dark desktop theme a modern plot is shown on a dark ground. The
// window can be resized and maximised: the recording is painted again at the new size, never
// recalculated. It opens where it stood last, at the size it had, within the screen.
#pragma once

#include <QDialog>
#include <QPointF>
#include <QWidget>
#include <optional>

#include "drawing/plot_picture.h"

class QStatusBar;
class QWidget;

namespace quelmar {
struct Session;
}

namespace quelmar::ui {

// Picture1: the drawing, as large as the window allows with its proportions kept.
class PlotArea : public QWidget {
    Q_OBJECT
  public:
    PlotArea(const Canvas& canvas, QWidget* parent);
    QSize sizeHint() const override;
    // The picture painted on a dark ground (a modern plot on a dark desktop theme).
    void setDarkGround(bool dark);
    bool darkGround() const { return darkGround_; }

  signals:
    // A mouse button went down on the picture, at this point of its logical coordinates.
    void pressed(QPointF logical);
    // The pointer moved over the picture (with mouse tracking on), or left it.
    void moved(QPointF logical);
    // The pointer moved by so many device pixels with the left button held.
    void dragged(QPointF pixels);
    void left();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    const Canvas& canvas_;
    bool darkGround_ = false;
    QPointF lastPointer_;
};

class PlotWindow : public QDialog {
    Q_OBJECT
  public:
    PlotWindow(Session& session, PlotPicture plot, QWidget* owner);

    const PlotPicture& plot() const { return plot_; }
    PlotArea* picture() const { return picture_; }

    // The menu commands.
    void exportToCsv();
    void savePicture();
    void print();
    void copyPicture();
    void showClickReadout(QPointF logical);
    // The modern plots' read-out of the point under the pointer, in the status line.
    void showLiveReadout(QPointF logical);
    QStatusBar* statusLine() const { return statusLine_; }
    // Pins the marker at a point of the picture, or takes it away off the plot's frames.
    void pinMarkerAt(QPointF logical);
    // A picture that can be turned (the 3D pattern): drawn again turned by a drag of so many
    // pixels.
    void turnBy(QPointF pixels);
    const std::optional<QPointF>& marker() const { return marker_; }
    // View > Sweep Plot and View > Smith Chart, offered after a sweep: the picture, its
    // caption and what Save Picture, Print and Copy take become that view's.
    void showSweepView(bool smith);

    // Closes the window and remembers where it stood and how large it was for the next plot.
    void done(int result) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;  // Escape does not close: File > Done does

  private:
    // The picture shown: the plot, with the marker drawn on it when one is pinned.
    void showPlot(PlotPicture plot);
    void drawMarker();

    Session& session_;
    PlotPicture plot_;      // what is shown, saved, printed and copied
    PlotPicture unmarked_;  // the plot without the marker
    PlotArea* picture_ = nullptr;
    QStatusBar* statusLine_ = nullptr;
    std::optional<QPointF> marker_;
};

// Prints a drawing on one page, as large as the page allows, through the print dialog; false
// when the printer could not be started.
bool printPicture(const Canvas& canvas, QWidget* owner);

}  // namespace quelmar::ui
