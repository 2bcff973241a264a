#include "render/canvas_renderer.h"

#include <QBuffer>
#include <QClipboard>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <map>

#include "drawing/canvas.h"

namespace quelmar::render {

namespace {

// From logical coordinates to device coordinates; pixel is the size of one picture pixel.
struct Mapping {
    double originX = 0;
    double originY = 0;
    double scaleX = 1;
    double scaleY = 1;
    double pixel = 1;

    QPointF point(double x, double y) const { return {originX + x * scaleX, originY + y * scaleY}; }
};

Mapping mappingFor(const Canvas& canvas, const QRectF& area) {
    const QRectF picture = fittedRect(canvas, area);
    Mapping m;
    m.originX = picture.left();
    m.originY = picture.top();
    m.scaleX = picture.width() / canvas.logicalWidth();
    m.scaleY = picture.height() / canvas.logicalHeight();
    m.pixel = picture.width() / canvas.pixelWidth();
    return m;
}

QColor paletteColour(int index) {
    const Rgb rgb = colourRgb(index);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QPen penFor(const CanvasOperation& op, const Mapping& m) {
    // One picture pixel wide, never thinner than a device pixel; not cosmetic, so that a
    // printer's fine resolution draws the same line.
    QPen pen(paletteColour(op.colour), std::max(1.0, m.pixel));
    if (op.pen == PenStyle::Dotted) {
        pen.setStyle(Qt::CustomDashLine);
        pen.setDashPattern({1, 2});
        pen.setCapStyle(Qt::FlatCap);
    } else {
        pen.setCapStyle(Qt::SquareCap);
    }
    return pen;
}

// The monospaced font at the size whose letter fills the recorded letter cell, measured on the
// device; fonts are made once per size for each painting.
class Fonts {
  public:
    Fonts(const QPaintDevice* device, double pixel) : device_(device), pixel_(pixel) {}

    struct Sized {
        QFont font;
        double ascent = 0;
        double descent = 0;
    };

    const Sized& at(double points) {
        auto found = fonts_.find(points);
        if (found != fonts_.end()) return found->second;
        QFont font;
        font.setFamilies({"Liberation Mono", "Courier New", "DejaVu Sans Mono"});
        font.setStyleHint(QFont::TypeWriter);
        font.setKerning(false);
        const double probe = 100;
        font.setPointSizeF(probe);
        const double advance = QFontMetricsF(font, device_).horizontalAdvance(QLatin1Char('H'));
        const double wanted = letterPixelWidth(points) * pixel_;
        font.setPointSizeF(std::max(0.5, probe * wanted / advance));
        const QFontMetricsF metrics(font, device_);
        return fonts_[points] = Sized{font, metrics.ascent(), metrics.descent()};
    }

  private:
    const QPaintDevice* device_;
    double pixel_;
    std::map<double, Sized> fonts_;
};

void paintOperation(QPainter& painter, const CanvasOperation& op, const Mapping& m, Fonts& fonts) {
    using Kind = CanvasOperation::Kind;
    switch (op.kind) {
        case Kind::Line:
            painter.setPen(penFor(op, m));
            painter.drawLine(m.point(op.x1, op.y1), m.point(op.x2, op.y2));
            break;
        case Kind::Dot: {
            const double size = std::max(1.0, m.pixel);
            const QPointF centre = m.point(op.x1, op.y1);
            painter.fillRect(QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size),
                             paletteColour(op.colour));
            break;
        }
        case Kind::Ellipse:
            painter.setPen(penFor(op, m));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(m.point(op.x1, op.y1), op.x2 * m.scaleX, op.y2 * m.scaleY);
            break;
        case Kind::Arc: {
            painter.setPen(penFor(op, m));
            const QPointF centre = m.point(op.x1, op.y1);
            const double rx = op.x2 * m.scaleX;
            const double ry = op.y2 * m.scaleY;
            double span = op.endDegrees - op.startDegrees;
            if (span < 0) span += 360;
            painter.drawArc(QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry),
                            static_cast<int>(op.startDegrees * 16), static_cast<int>(span * 16));
            break;
        }
        case Kind::Rectangle:
            painter.setPen(penFor(op, m));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(m.point(op.x1, op.y1), m.point(op.x2, op.y2)).normalized());
            break;
        case Kind::Triangle: {
            // Outlined in its own colour, thinly, so that the triangles of a surface meet
            // without seams.
            QPen pen(paletteColour(op.colour), 0.5 * m.pixel);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(pen);
            painter.setBrush(paletteColour(op.colour));
            const QPointF corners[] = {m.point(op.x1, op.y1), m.point(op.x2, op.y2),
                                       m.point(op.x3, op.y3)};
            painter.drawPolygon(corners, 3);
            break;
        }
        case Kind::FilledBox: {
            painter.setPen(penFor(op, m));
            painter.setBrush(paletteColour(op.colour));
            painter.drawRect(QRectF(m.point(op.x1, op.y1), m.point(op.x2, op.y2)).normalized());
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case Kind::Text: {
            const Fonts::Sized& sized = fonts.at(op.fontPoints);
            painter.setFont(sized.font);
            painter.setPen(paletteColour(op.colour));
            // The text's letters sit in the middle of their cell, top-left at the cursor.
            const double cell = letterPixelHeight(op.fontPoints) * m.pixel;
            const QPointF topLeft = m.point(op.x1, op.y1);
            const double baseline =
                topLeft.y() + (cell - sized.ascent - sized.descent) / 2 + sized.ascent;
            painter.drawText(
                QPointF(topLeft.x(), baseline),
                QString::fromUtf8(op.text.data(), static_cast<qsizetype>(op.text.size())));
            break;
        }
    }
}

}  // namespace

QRectF fittedRect(const Canvas& canvas, const QRectF& area) {
    const double scale =
        std::min(area.width() / canvas.pixelWidth(), area.height() / canvas.pixelHeight());
    const double width = canvas.pixelWidth() * scale;
    const double height = canvas.pixelHeight() * scale;
    return QRectF(area.left() + (area.width() - width) / 2,
                  area.top() + (area.height() - height) / 2, width, height);
}

void paintCanvas(QPainter& painter, const Canvas& canvas, const QRectF& area) {
    const Mapping m = mappingFor(canvas, area);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF picture = fittedRect(canvas, area);
    painter.fillRect(picture, Qt::white);
    painter.setClipRect(picture);
    Fonts fonts(painter.device(), m.pixel);
    for (const CanvasOperation& op : canvas.operations())
        paintOperation(painter, op, m, fonts);
    painter.restore();
}

QPointF logicalPoint(const Canvas& canvas, const QRectF& area, const QPointF& devicePoint) {
    const Mapping m = mappingFor(canvas, area);
    return {(devicePoint.x() - m.originX) / m.scaleX, (devicePoint.y() - m.originY) / m.scaleY};
}

QImage canvasImage(const Canvas& canvas, double scale) {
    QImage image(static_cast<int>(std::lround(canvas.pixelWidth() * scale)),
                 static_cast<int>(std::lround(canvas.pixelHeight() * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintCanvas(painter, canvas, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    return image;
}

QByteArray svgBytes(const Canvas& canvas, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(canvas.pixelWidth(), canvas.pixelHeight()));
    generator.setViewBox(QRect(0, 0, canvas.pixelWidth(), canvas.pixelHeight()));
    generator.setResolution(96);
    generator.setTitle(title);
    QPainter painter(&generator);
    paintCanvas(painter, canvas, QRectF(0, 0, canvas.pixelWidth(), canvas.pixelHeight()));
    painter.end();
    return bytes;
}

QByteArray pngBytes(const Canvas& canvas, double scale) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    canvasImage(canvas, scale).save(&buffer, "PNG");
    return bytes;
}

void copyPictureToClipboard(const Canvas& canvas, double scale) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(canvasImage(canvas, scale));
}

}  // namespace quelmar::render
