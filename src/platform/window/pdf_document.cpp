/*
 * Builds a PDF in a memory buffer. The constructor opens the buffer and aims a QPdfWriter at it,
 * and writeInto passes the buffered bytes to the pending file in a single write, returning that
 * write's result.
 */
#include "platform/window/pdf_document.h"

#include <string_view>

namespace kest::platform {

PdfDocument::PdfDocument(const QPageLayout& layout, int resolution, const QString& title) {
    bytes_.open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(&bytes_);
    writer_->setPageLayout(layout);
    writer_->setResolution(resolution);
    writer_->setTitle(title);
}

bool PdfDocument::writeInto(core::PendingFile& file) {
    const QByteArray& b = bytes_.data();
    return file.write(std::string_view(b.constData(), size_t(b.size())));
}

}  // namespace kest::platform
