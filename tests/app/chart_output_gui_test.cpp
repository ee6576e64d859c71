// Charts as the forecaster sees them in the window and on paper: contour
// labels that leave their lines whole, precipitation fills that leave dry
// ground bare, and the printed page that keeps the picture's shape and
// sharpness. The program runs in its main window on the bundled sample;
// lines are typed into the command bar and sent with GO.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>
#include <memory>

#include "app/main_loop.h"
#include "app/panels.h"
#include "app/program_window.h"
#include "app/sample_window.h"
#include "app/startup.h"
#include "common/platform_fakes.h"
#include "common/test_support.h"
#include "platform/dialogs.h"
#include "platform/draw_surface_qt.h"
#include "platform/printing.h"
#include "platform/window/main_window.h"

namespace kest::test {
namespace {

namespace fs = std::filesystem;

class ChartOutput : public SampleWindowTest {
  protected:
    ChartOutput() { waitsTakeNoTime = true; }
    static QImage panel() {
        return platform::surfaceImage(*app::panelSurface(1)).convertToFormat(QImage::Format_RGB32);
    }
};

// Ink of a line or a label (the black heights, the red dotted
// temperatures), and the bare paper.
bool dark(QRgb c) { return qGray(c) < 170; }
bool light(QRgb c) { return qGray(c) > 235; }

// A contour label takes out of its line only the room of its own box and a
// small margin. The chart is drawn once with labels and once without
// ("NCLB"): every piece of a line that the labels took away lies next to
// the digits of a label (within two label heights), however coarse the
// grid's cells are on the screen.
TEST_F(ChartOutput, ContourLabelsCutTheirLinesOnlyWhereTheyStand) {
    struct Case {
        const char* name;
        const char* setUp;
        const char* chart;
    };
    const Case cases[] = {
        {"a zoomed chart of a coarse grid", "AREA 40 -10 20", "HGHT 500"},
        {"a time section", "TSCT 40.00 100.00", "TEMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type("PLAN");
        type(c.setUp);
        type(QString(c.chart) + " NCLB");
        const QImage bare = panel();
        type(c.chart);
        const QImage labelled = panel();
        ASSERT_EQ(bare.size(), labelled.size());
        const int w = bare.width(), h = bare.height();
        // The label size is a hundredth of the plot's width.
        const int reach = std::max(8, int(std::lround(0.02 * w)));
        // The header lines above the chart name the line typed: left out.
        const int top = int(0.1 * h);
        std::vector<QPoint> digits, lost;
        for (int y = top; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const QRgb a = bare.pixel(x, y), b = labelled.pixel(x, y);
                if (dark(b) && light(a)) digits.push_back({x, y});
                if (dark(a) && light(b)) lost.push_back({x, y});
            }
        ASSERT_FALSE(digits.empty()) << "no label drawn";
        int farAway = 0;
        QPoint worst;
        for (const QPoint& p : lost) {
            bool near = false;
            for (const QPoint& d : digits)
                if (std::abs(d.x() - p.x()) <= reach && std::abs(d.y() - p.y()) <= reach) {
                    near = true;
                    break;
                }
            if (!near && farAway++ == 0) worst = p;
        }
        EXPECT_EQ(farAway, 0) << "line pixels taken away far from any label, the first at " << worst.x()
                              << "," << worst.y() << " of " << lost.size() << " taken away";
    }
}

// Products > Surface > RAIN: where no precipitation fell the map stays bare;
// light precipitation still takes the first colour of the key.
TEST_F(ChartOutput, DryGroundIsLeftUnfilled) {
    type("AREA 40 -10 20");
    type("CTFC TPCP  SFC");
    const QImage picture = panel();
    const int w = picture.width(), h = picture.height();
    // The first key colour of USER/KESTCONTFILLDEF.DAT.
    const QRgb first = qRgb(120, 40, 160);
    long bare = 0, firstColour = 0, all = 0;
    // Between the header lines and the colour key.
    for (int y = int(0.1 * h); y < int(0.85 * h); ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = picture.pixel(x, y);
            ++all;
            if (c == qRgb(255, 255, 255)) ++bare;
            if (c == first) ++firstColour;
        }
    // The sample has a dry south of the Mediterranean at hour 0 (a tenth of
    // the area at least), and light rain around it.
    EXPECT_GT(bare, all / 10) << "dry ground filled";
    EXPECT_GT(firstColour, all / 10) << "light rain unfilled";
}

// The printed page (a PDF file where the machine has no printer) keeps the
// panel's shape: the picture is placed with one scale across and down,
// inside the page, at the panel's own pixel size and without lossy
// compression, so that its texts read as on the screen.
TEST_F(ChartOutput, ThePrintedPageKeepsThePicturesShapeAndSharpness) {
    if (!platform::systemPrinter().defaultPrinterName().empty()) GTEST_SKIP() << "this machine has a printer";
    type("HGHT 500");
    const QImage shown = panel();
    type("PRNT");
    QFile file(QString::fromStdString((scratchDir() / "Screen.pdf").string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_FALSE(pdf.contains("/DCTDecode")) << "the picture is compressed with losses";
    EXPECT_TRUE(pdf.contains(QByteArray("/Width ") + QByteArray::number(shown.width())));
    EXPECT_TRUE(pdf.contains(QByteArray("/Height ") + QByteArray::number(shown.height())));
    // The page's drawing: each stream inflated; the picture is the unit
    // square scaled to its pixels ("W 0 0 -H 0 H cm /Im.. Do") after the
    // placement on the page ("sx 0 0 sy x y cm").
    QString drawing;
    for (qsizetype at = pdf.indexOf("stream"); at >= 0; at = pdf.indexOf("stream", at + 6)) {
        qsizetype start = at + 6;
        if (pdf.mid(start, 2) == "\r\n")
            start += 2;
        else if (pdf.mid(start, 1) == "\n")
            start += 1;
        const qsizetype end = pdf.indexOf("endstream", start);
        if (end < 0) break;
        QByteArray packed = pdf.mid(start, end - start);
        QByteArray sized(4, '\0');
        sized[0] = char(0x01);  // room for 16 MB
        const QByteArray plain = qUncompress(sized + packed);
        if (plain.contains(" Do")) drawing += QString::fromLatin1(plain);
        at = end;
    }
    const QRegularExpression place(
        "([-0-9.]+) 0 0 ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) cm\\s+(\\d+) 0 0 -(\\d+) 0 \\d+ "
        "cm\\s*/Im\\d+\\s+Do");
    const auto m = place.match(drawing);
    ASSERT_TRUE(m.hasMatch()) << drawing.toStdString();
    const double sx = m.captured(1).toDouble(), sy = m.captured(2).toDouble();
    const int pw = m.captured(5).toInt(), ph = m.captured(6).toInt();
    EXPECT_EQ(pw, shown.width());
    EXPECT_EQ(ph, shown.height());
    ASSERT_GT(sx, 0.0);
    ASSERT_GT(sy, 0.0);
    // The drawn rectangle has the panel's aspect (to a pixel of the page).
    const double drawnAspect = (sx * pw) / (sy * ph), panelAspect = double(pw) / ph;
    EXPECT_NEAR(drawnAspect, panelAspect, 0.002 * panelAspect);
}

}  // namespace
}  // namespace kest::test
