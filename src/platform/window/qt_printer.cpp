#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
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
        writer_.reset();
        bytes_.reset();
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPaintDevice* device = printer_.get();
        if (printerName.empty()) {
            // The PDF is made in memory on the printer's page and written at
            // its end, where a write that fails (a full disk) is seen: the
            // PDF engine itself would say nothing of it.
            printer_->setOutputFormat(QPrinter::PdfFormat);
            bytes_ = std::make_unique<QBuffer>();
            bytes_->open(QIODevice::WriteOnly);
            writer_ = std::make_unique<QPdfWriter>(bytes_.get());
            writer_->setPageLayout(printer_->pageLayout());
            writer_->setResolution(printer_->resolution());
            writer_->setTitle(QString::fromStdString(document));
            pdf_ = pdf;
            device = writer_.get();
        } else {
            printer_->setPrinterName(QString::fromStdString(printerName));
        }
        printer_->setDocName(QString::fromStdString(document));
        painter_ = std::make_unique<QPainter>();
        if (!painter_->begin(device)) {
            painter_.reset();
            writer_.reset();
            bytes_.reset();
            printer_.reset();
            return false;
        }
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
        if (ok && bytes_) {
            QFile file(QString::fromStdString(pdf_.string()));
            const QByteArray& b = bytes_->data();
            ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(b) == b.size() &&
                 file.flush();
        }
        writer_.reset();
        bytes_.reset();
        printer_.reset();
        return ok;
    }

  private:
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QBuffer> bytes_;
    std::unique_ptr<QPdfWriter> writer_;
    std::filesystem::path pdf_;
    std::unique_ptr<QPainter> painter_;
};

}  // namespace

Printer& qt::printer() {
    static QtPrinter p;
    return p;
}

}  // namespace kest::platform
