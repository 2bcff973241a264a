// Picture files of a plot, for callers without Qt of their own (the batch front end): SVG with
// its texts as text, or PNG at twice the picture's pixel size.
#pragma once

#include <memory>
#include <string>

#include "analysis/plot_export.h"
#include "drawing/plot_picture.h"

namespace quelmar::render {

// Writes the picture whole or not at all: false when the file cannot be written, which then keeps
// what it had. Needs a Qt GUI application, as the windows have one, or an OffscreenGui.
bool writePictureFile(const PlotPicture& plot, PictureFormat format, const std::string& path);

// A Qt GUI application on the offscreen platform (no display needed) while it lives, unless one
// is already running; Qt's own notes other than errors are not shown meanwhile.
class OffscreenGui {
  public:
    OffscreenGui();
    ~OffscreenGui();
    OffscreenGui(const OffscreenGui&) = delete;
    OffscreenGui& operator=(const OffscreenGui&) = delete;

  private:
    struct Application;
    std::unique_ptr<Application> application_;
};

}  // namespace quelmar::render
