#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

#include "platform/printing.h"
#include "platform/window/qt_kit.h"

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
        // The picture's thin strokes and small texts stay sharp: no lossy
        // compression of the page's image.
        painter_->setRenderHint(QPainter::LosslessImageRendering);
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

}  // namespace

Printer& qt::printer() {
    static QtPrinter p;
    return p;
}

}  // namespace kest::platform
