/*
 * Forwards each printer call to the window kit's printer, lets the program or a test bind another
 * printer in its place, and joins the graphics area's panels into one picture file. Each
 * KitPrinter call fetches the kit afresh and answers an empty name or false when there is none.
 * saveGraphicsArea sizes a two-by-two grid from the panels, paints each panel's image into its
 * cell on white and passes the whole to writePicture.
 */
#include "platform/printing.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "platform/draw_surface_qt.h"
#include "platform/window_kit.h"

namespace kest::platform {
namespace {

// The printer of the window kit, which is loaded when first asked. Without
// the kit there is no printer and no document can be started.
class KitPrinter final : public Printer {
  public:
    std::string defaultPrinterName() override {
        WindowKit* kit = windowKit();
        return kit ? kit->printer().defaultPrinterName() : std::string();
    }
    bool startDocument(const std::string& printerName, const std::string& document,
                       core::PendingFile* pdf, int& width, int& height) override {
        WindowKit* kit = windowKit();
        return kit && kit->printer().startDocument(printerName, document, pdf, width, height);
    }
    bool drawPicture(const std::filesystem::path& picture, int left, int top, int width,
                     int height) override {
        WindowKit* kit = windowKit();
        return kit && kit->printer().drawPicture(picture, left, top, width, height);
    }
    bool endDocument() override {
        WindowKit* kit = windowKit();
        return kit && kit->printer().endDocument();
    }
};

// Null until bindPrinter is called; printer() then falls back to systemPrinter().
Printer* g_printer = nullptr;

}  // namespace

Printer& systemPrinter() {
    static KitPrinter p;
    return p;
}

void bindPrinter(Printer& p) { g_printer = &p; }

Printer& printer() { return g_printer ? *g_printer : systemPrinter(); }

int saveGraphicsArea(const std::vector<DrawSurface*>& panels, const std::filesystem::path& file,
                     core::WriteOutcome* outcome) {
    // A missing first panel counts as not written, even when later panels exist.
    if (panels.empty() || !panels[0]) return 2;
    if (panels.size() == 1) return panels[0]->save(file, outcome);
    // Two columns: each column as wide as its widest panel, each row as high
    // as its highest.
    int colWidth[2] = {0, 0}, rowHeight[2] = {0, 0};
    // Panel k goes to column k % 2 and row k / 2, and panels past the fourth are ignored. Example:
    // sizes 400x300, 500x250 and 350x320 give columns 400 and 500 and rows 300 and 320, so the
    // picture is 900x620 with the fourth cell left white.
    for (size_t k = 0; k < panels.size() && k < 4; ++k) {
        if (!panels[k]) continue;
        colWidth[k % 2] = std::max(colWidth[k % 2], panels[k]->width());
        rowHeight[k / 2] = std::max(rowHeight[k / 2], panels[k]->height());
    }
    QImage whole(colWidth[0] + colWidth[1], rowHeight[0] + rowHeight[1], QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
        QPainter p(&whole);
        for (size_t k = 0; k < panels.size() && k < 4; ++k) {
            if (!panels[k]) continue;
            const QImage& image = surfaceImage(*panels[k]);
            p.drawImage(QPoint(k % 2 ? colWidth[0] : 0, k / 2 ? rowHeight[0] : 0), image);
        }
    }
    // Lowercased so that .PNG or .Bmp are recognised; the picture is composed before an unknown
    // extension is found.
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const char* fmt = ext == ".bmp" ? "BMP" : ext == ".png" ? "PNG" : nullptr;
    if (!fmt) return 1;
    return writePicture(whole, fmt, file, outcome);
}

}  // namespace kest::platform
