// PlotWindow (object name Plot): the modal window that shows a drawn plot. File: Export to CSV,
// Save Picture..., Print, Done; Edit: Copy (Ctrl+C); a click on the picture tells where it lies and
// what it stands for. The window can be resized and maximised: the recording is painted again at
// the new size, never recalculated. It opens where it stood last, at the size it had, within the
// screen.
#pragma once

#include <QDialog>
#include <QPointF>
#include <QWidget>

#include "drawing/plot_picture.h"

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

  signals:
    // A mouse button went down on the picture, at this point of its logical coordinates.
    void pressed(QPointF logical);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    const Canvas& canvas_;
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
    // View > Sweep Plot and View > Smith Chart, offered after a sweep: the picture, its
    // caption and what Save Picture, Print and Copy take become that view's.
    void showSweepView(bool smith);

    // Closes the window and remembers where it stood and how large it was for the next plot.
    void done(int result) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;  // Escape does not close: File > Done does

  private:
    Session& session_;
    PlotPicture plot_;
    PlotArea* picture_ = nullptr;
};

// Prints a drawing on one page, as large as the page allows, through the print dialog; false
// when the printer could not be started.
bool printPicture(const Canvas& canvas, QWidget* owner);

}  // namespace quelmar::ui
