#include "platform/printing.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <memory>

#include "platform/draw_surface_qt.h"

namespace kest::platform {
namespace {

class QtPrinter final : public Printer {
  public:
    std::string defaultPrinterName() override {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        return info.isNull() ? std::string() : info.printerName().toStdString();
    }
    bool startDocument(const std::string& printerName, const std::string& document,
                       const std::filesystem::path& pdf, int& width, int& height) override {
        painter_.reset();
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (printerName.empty()) {
            printer_->setOutputFormat(QPrinter::PdfFormat);
            printer_->setOutputFileName(QString::fromStdString(pdf.string()));
        } else {
            printer_->setPrinterName(QString::fromStdString(printerName));
        }
        printer_->setDocName(QString::fromStdString(document));
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(printer_.get())) {
            painter_.reset();
            printer_.reset();
            return false;
        }
        width = printer_->width();
        height = printer_->height();
        return true;
    }
    bool drawPicture(const std::filesystem::path& picture, int left, int top, int width,
                     int height) override {
        if (!painter_) return false;
        QImage image;
        if (!image.load(QString::fromStdString(picture.string()))) return false;
        painter_->drawImage(QRect(left, top, width, height), image);
        return true;
    }
    bool endDocument() override {
        if (!painter_) return false;
        const bool ok = painter_->end();
        painter_.reset();
        printer_.reset();
        return ok;
    }

  private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
};

Printer* g_printer = nullptr;

}  // namespace

Printer& systemPrinter() {
    static QtPrinter p;
    return p;
}

void bindPrinter(Printer& p) { g_printer = &p; }

Printer& printer() { return g_printer ? *g_printer : systemPrinter(); }

int saveGraphicsArea(const std::vector<DrawSurface*>& panels, const std::filesystem::path& file) {
    if (panels.empty() || !panels[0]) return 2;
    if (panels.size() == 1) return panels[0]->save(file);
    // Two columns: each column as wide as its widest panel, each row as high
    // as its highest.
    int colWidth[2] = {0, 0}, rowHeight[2] = {0, 0};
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
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const char* fmt = ext == ".bmp" ? "BMP" : ext == ".png" ? "PNG" : nullptr;
    if (!fmt) return 1;
    return whole.save(QString::fromStdString(file.string()), fmt) ? 0 : 2;
}

}  // namespace kest::platform
