// A one-page PDF document made in memory on a printer's page and written
// whole through the one writing routine (core/file_writer.h), so that a
// disk that fills up while the document is written says the system's
// reason and leaves no cut PDF. The printer of the program (qt_printer.cpp)
// and the print program of saved pages (tools/kolvent) make their PDFs here.
#pragma once
#include <QBuffer>
#include <QPageLayout>
#include <QPdfWriter>
#include <QString>
#include <memory>

#include "core/file_writer.h"

namespace kest::platform {

class PdfDocument {
  public:
    // A document of the page layout and resolution given (those of the
    // printer it stands in for), titled `title`.
    PdfDocument(const QPageLayout& layout, int resolution, const QString& title);
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // What to paint on; the painter must have ended before writeInto().
    QPaintDevice& device() { return *writer_; }
    // Hands the finished document to the file being written; false when the
    // write fell short (the file then holds the system's reason).
    bool writeInto(core::PendingFile& file);

  private:
    QBuffer bytes_;
    std::unique_ptr<QPdfWriter> writer_;
};

}  // namespace kest::platform
