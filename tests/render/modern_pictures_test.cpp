// The modern plots as they are painted: their SVG files keep the texts as text (units, ring
// labels, every model, the whole title), and the texts as the fonts paint them overlap nowhere,
// in a window at three sizes.
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include "analysis/modern_plots.h"
#include "render/canvas_renderer.h"
#include "support/modern_samples.h"

namespace quelmar::render {
namespace {

struct Named {
    const char* name;
    PlotPicture plot;
};

// Drawn once: the models' curves take a moment.
const std::vector<Named>& everyModernPicture() {
    static const std::vector<Named> pictures = [] {
        testing::TestSession patterns;
        testing::TestSession sweep;
        testing::TestSession overall;
        testing::fillPatterns(patterns.session);
        testing::fillBand(sweep.session, false);
        testing::fillBand(overall.session, true);
        return std::vector<Named>{
            {"polar", modernPolarPicture(plotDataOf(patterns.session))},
            {"rectangular", modernRectangularPicture(plotDataOf(patterns.session))},
            {"sweep", modernSweepPicture(plotDataOf(sweep.session))},
            {"overall", modernOverallPicture(plotDataOf(overall.session))},
            {"Smith chart", modernSmithPicture(plotDataOf(sweep.session))}};
    }();
    return pictures;
}

// The texts of an SVG document, each as its element holds it.
QStringList svgTexts(const QByteArray& svg) {
    QStringList texts;
    const QRegularExpression text(R"(<text[^>]*>\s*([^<]*?)\s*</text>)");
    for (auto it = text.globalMatch(QString::fromUtf8(svg)); it.hasNext();)
        texts << it.next().captured(1).replace("&quot;", "\"").replace("&amp;", "&");
    return texts;
}

}  // namespace

class ModernPicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void svgHoldsTheTextsAsText() {
        for (const Named& picture : everyModernPicture()) {
            const QStringList texts = svgTexts(svgBytes(picture.plot.canvas, "modern"));
            const QString all = texts.join("\n");
            QVERIFY2(all.contains("Classic"), picture.name);
            QVERIFY2(all.contains("NEC 2 (21 segments)"), picture.name);
            QVERIFY2(all.contains(QRegularExpression("Fast MoM \\(\\d+ modes\\)")), picture.name);
            QVERIFY2(all.contains(QRegularExpression("\\b(MHz|dB|ohm)\\b")), picture.name);
            // The whole title, over the lines it was broken into.
            QVERIFY2(all.simplified().contains(QString(testing::kLongTitle)), picture.name);
        }
        const std::vector<Named>& pictures = everyModernPicture();
        const QStringList polar = svgTexts(svgBytes(pictures[0].plot.canvas, "polar"));
        for (const char* ring : {"0 dB", "-10 dB", "-20 dB"})
            QVERIFY2(polar.contains(ring), ring);
        for (const char* angle : {"0 deg", "30", "90", "180", "270", "330"})
            QVERIFY2(polar.contains(angle), angle);
        const QStringList sweep = svgTexts(svgBytes(pictures[2].plot.canvas, "sweep"));
        QVERIFY(sweep.contains("Frequency (MHz)"));
        QVERIFY(sweep.contains("Input resistance (ohm)"));
        QVERIFY(sweep.contains("Gain (dBd)"));
    }

    // What a reader sees: every text as the font paints it (not its recorded letter cells),
    // in a small, the usual and a large window, overlaps no other text.
    void paintedTextsNeverOverlap() {
        QImage device(10, 10, QImage::Format_RGB32);
        for (const Named& picture : everyModernPicture()) {
            for (QSizeF window : {QSizeF(420, 300), QSizeF(609, 409), QSizeF(1900, 1150)}) {
                const std::vector<QRectF> boxes =
                    paintedTextBoxes(picture.plot.canvas, &device, QRectF(QPointF(), window));
                QVERIFY(boxes.size() > 20);
                const QRectF shown = fittedRect(picture.plot.canvas, QRectF(QPointF(), window));
                for (size_t i = 0; i < boxes.size(); ++i) {
                    QVERIFY2(shown.adjusted(-0.5, -0.5, 0.5, 0.5).contains(boxes[i]),
                             qPrintable(QString("%1 at %2: text %3 (%4, %5, %6 x %7) leaves the "
                                                "picture")
                                            .arg(picture.name)
                                            .arg(window.width())
                                            .arg(i)
                                            .arg(boxes[i].x())
                                            .arg(boxes[i].y())
                                            .arg(boxes[i].width())
                                            .arg(boxes[i].height())));
                    for (size_t j = i + 1; j < boxes.size(); ++j) {
                        // A shared edge of rounding is no overlap.
                        const QRectF both = boxes[i].intersected(boxes[j]);
                        QVERIFY2(both.width() < 0.5 || both.height() < 0.5,
                                 qPrintable(QString("%1 at %2: texts %3 and %4 overlap")
                                                .arg(picture.name)
                                                .arg(window.width())
                                                .arg(i)
                                                .arg(j)));
                    }
                }
            }
        }
    }
};

}  // namespace quelmar::render

QTEST_MAIN(quelmar::render::ModernPicturesTest)
#include "modern_pictures_test.moc"
