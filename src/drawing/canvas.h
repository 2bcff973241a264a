// A drawing recorded as a list of operations in the logical coordinates of its picture (640 x 400
// for the plots, twips for the match schematics), with y growing downwards. Core code draws on a
// Canvas; the windows, the printer, the clipboard and the picture files replay the recording.
// Text is placed with fixed letter metrics (the width and height of "H" in the monospaced font at
// the current size), so a drawing is the same on every machine and can be checked in tests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quelmar {

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The 16-colour palette of every drawing, by index.
inline constexpr std::array<Rgb, 16> kPalette{{{0, 0, 0},
                                               {0, 0, 128},
                                               {0, 128, 0},
                                               {0, 128, 128},
                                               {128, 0, 0},
                                               {128, 0, 128},
                                               {128, 128, 0},
                                               {192, 192, 192},
                                               {128, 128, 128},
                                               {0, 0, 255},
                                               {0, 255, 0},
                                               {0, 255, 255},
                                               {255, 0, 0},
                                               {255, 0, 255},
                                               {255, 255, 0},
                                               {255, 255, 255}}};

// The palette's colours by name, for setColour.
enum PaletteColour : int {
    kBlack = 0,
    kNavy = 1,
    kGreen = 2,
    kTeal = 3,
    kMaroon = 4,
    kPurple = 5,
    kOlive = 6,
    kSilver = 7,
    kGrey = 8,
    kBlue = 9,
    kLime = 10,
    kAqua = 11,
    kRed = 12,
    kFuchsia = 13,
    kYellow = 14,
    kWhite = 15,
};

// A colour outside the palette (the shades of a surface), red, green and blue from 0 to 255, as
// a colour index above the palette's.
inline constexpr int kRgbColourBase = 1 << 24;
constexpr int rgbColour(int red, int green, int blue) {
    return kRgbColourBase + ((red & 255) << 16) + ((green & 255) << 8) + (blue & 255);
}
constexpr bool isRgbColour(int colour) {
    return colour >= kRgbColourBase && colour <= rgbColour(255, 255, 255);
}
// The red, green and blue of a palette index or an rgbColour (black for anything else).
Rgb colourRgb(int colour);

enum class PenStyle { Solid, Dotted };

struct CanvasOperation {
    enum class Kind {
        Line,       // from (x1, y1) to (x2, y2)
        Dot,        // a single point at (x1, y1)
        Ellipse,    // centre (x1, y1), horizontal radius x2, vertical radius y2, not filled
        Arc,        // centre (x1, y1), radius x2 (horizontal; vertical the same in pixels),
                    // from startDegrees to endDegrees counter-clockwise, 0 = east
        Rectangle,  // outline with corners (x1, y1) and (x2, y2)
        FilledBox,  // corners (x1, y1) and (x2, y2), filled and outlined in the colour
        Text,       // text with its top-left corner at (x1, y1)
        Triangle,   // corners (x1, y1), (x2, y2) and (x3, y3), filled and outlined in the colour
    };
    Kind kind = Kind::Line;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double x3 = 0;
    double y3 = 0;
    double startDegrees = 0;
    double endDegrees = 0;
    int colour = 0;  // palette index 0 to 15, or an rgbColour
    PenStyle pen = PenStyle::Solid;
    double fontPoints = 8;
    std::string text;  // in the system's encoding, as every text shown (design/text_encoding.h)
};

class Canvas {
  public:
    // A picture of logicalWidth x logicalHeight units shown on pixelWidth x pixelHeight pixels
    // (the pixel size fixes the letter metrics in logical units).
    Canvas(double logicalWidth, double logicalHeight, int pixelWidth, int pixelHeight);
    // The plots' picture: 640 x 400 units on 609 x 409 pixels.
    static Canvas plotPicture();

    double logicalWidth() const { return logicalWidth_; }
    double logicalHeight() const { return logicalHeight_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

    // Removes every operation; colour 0, solid pen, font 8 point and the cursor at (0, 0).
    void clear();
    void setColour(int paletteIndex);  // the fore colour of what follows
    int colour() const { return colour_; }
    void setPen(PenStyle pen);
    PenStyle pen() const { return pen_; }
    void setFontSize(double points);
    double fontSize() const { return fontPoints_; }

    void line(double x1, double y1, double x2, double y2);
    void dot(double x, double y);
    void ellipse(double centreX, double centreY, double radiusX, double radiusY);
    void arc(double centreX, double centreY, double radius, double startDegrees, double endDegrees);
    void rectangle(double x1, double y1, double x2, double y2);
    void filledBox(double x1, double y1, double x2, double y2);
    void triangle(double x1, double y1, double x2, double y2, double x3, double y3);

    // The size of the letter "H" at the current font size, in logical units.
    double letterWidth() const;
    double letterHeight() const;

    // The text cursor: at a logical position, or at a row and column of letters.
    void setCursor(double x, double y);
    void placeTextCursor(double row, double column);
    double cursorX() const { return cursorX_; }
    double cursorY() const { return cursorY_; }
    // Writes the text at the cursor; the cursor moves to the start of the next line (x 0).
    void print(const std::string& text);
    // Writes the text at the cursor; the cursor stays on the line, after the text.
    void printInline(const std::string& text);

    const std::vector<CanvasOperation>& operations() const { return operations_; }
    // Adds an operation as it was recorded elsewhere (a recording read back from its text).
    void append(CanvasOperation operation) { operations_.push_back(std::move(operation)); }

  private:
    CanvasOperation operation(CanvasOperation::Kind kind) const;

    double logicalWidth_;
    double logicalHeight_;
    int pixelWidth_;
    int pixelHeight_;
    int colour_ = 0;
    PenStyle pen_ = PenStyle::Solid;
    double fontPoints_ = 8;
    double cursorX_ = 0;
    double cursorY_ = 0;
    std::vector<CanvasOperation> operations_;
};

// The letter "H" of the monospaced font at a point size on a 96-dpi screen, in pixels: a letter
// 0.6 of the em in whole pixels wide, a line 1.3 em high, each to the nearest pixel (8 point:
// 7 x 14, 7 point: 5 x 12, so that the linear plot's three legend rows in 7 point fit below its
// axis labels and four legend columns fit across).
int letterPixelWidth(double points);
int letterPixelHeight(double points);

}  // namespace quelmar
