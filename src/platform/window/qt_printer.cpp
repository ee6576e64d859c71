/*
 * Implements Printer with QPrinter. startDocument makes a fresh printer and painter, drawing
 * either on a named printer or, when the name is empty, on an in-memory PdfDocument that is later
 * written to the pending file. drawPicture paints image files onto the page, and endDocument ends
 * the painting, writes the PDF and drops all state. Calls must follow that order: drawPicture and
 * endDocument return false when no document is open. One static instance serves every caller.
 */
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

#include "platform/printing.h"
#include "platform/window/pdf_document.h"
#include "platform/window/qt_kit.h"

namespace kest::platform {
namespace {

class QtPrinter final : public Printer {
  public:
    std::string defaultPrinterName() override {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        return info.isNull() ? std::string() : info.printerName().toStdString();
    }
    bool startDocument(const std::string& printerName, const std::string& document, core::PendingFile* pdf,
                       int& width, int& height) override {
        // Drops any document left open by an earlier start; the painter goes first because it may
        // still paint on pdf_ or the printer.
        painter_.reset();
        pdf_.reset();
        file_ = nullptr;
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPaintDevice* device = printer_.get();
        if (printerName.empty()) {
            // The PDF is made in memory on the printer's page and written at
            // its end through the writing routine, where a write that fails
            // (a full disk) is seen with its reason.
            if (!pdf) return false;
            printer_->setOutputFormat(QPrinter::PdfFormat);
            pdf_ = std::make_unique<PdfDocument>(printer_->pageLayout(), printer_->resolution(),
                                                 QString::fromStdString(document));
            file_ = pdf;
            device = &pdf_->device();
        } else {
            printer_->setPrinterName(QString::fromStdString(printerName));
        }
        printer_->setDocName(QString::fromStdString(document));
        painter_ = std::make_unique<QPainter>();
        // On failure everything is undone, so a later drawPicture or endDocument returns false.
        if (!painter_->begin(device)) {
            painter_.reset();
            pdf_.reset();
            printer_.reset();
            file_ = nullptr;
            return false;
        }
        // The device's size in pixels is returned so callers can place pictures on the page.
        width = device->width();
        height = device->height();
        return true;
    }
    bool drawPicture(const std::filesystem::path& picture, int left, int top, int width,
                     int height) override {
        if (!painter_) return false;
        QImage image;
        if (!image.load(QString::fromStdString(picture.string()))) return false;
        // The picture's thin strokes and small texts stay sharp: no lossy
        // compression of the page's image.
        painter_->setRenderHint(QPainter::LosslessImageRendering);
        painter_->drawImage(QRect(left, top, width, height), image);
        return true;
    }
    bool endDocument() override {
        if (!painter_) return false;
        bool ok = painter_->end();
        painter_.reset();
        // The PDF is written only when painting ended well; file_ was set together with pdf_.
        if (ok && pdf_) ok = pdf_->writeInto(*file_);
        // State is cleared even after a failure, so the next startDocument begins clean.
        pdf_.reset();
        printer_.reset();
        file_ = nullptr;
        return ok;
    }

  private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PdfDocument> pdf_;
    core::PendingFile* file_ = nullptr;
    std::unique_ptr<QPainter> painter_;
};

}  // namespace

Printer& qt::printer() {
    static QtPrinter p;
    return p;
}

}  // namespace kest::platform
