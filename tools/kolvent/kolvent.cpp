// kolvent: prints a saved display page of KESTOVARN.
//
//   kolvent NAME
//
// run in the installation folder, prints PRTFIL/NAME.SVG on one page of the
// default printer: the page name as the title and the page's label lines at
// their text rows, each group of an overlay below the lines of the group
// before it, as the window stacks them. Without a printer the page goes to
// PRTFIL/NAME.PDF. The strokes of a page carry only the last pixel position
// of the pen, so a page holds no drawable chart: only its labels are printed.
//
// A page is a sequence of records, each framed by its length in bytes as a
// 4-byte little-endian integer before and after it: pen records of 8 bytes
// (IX, IY, colour, pen; 16-bit little-endian), and after a pen record with
// pen 10 (IX lines at text row IY) that many label line records of 134
// bytes (the line's length, 16-bit, and 132 characters).
//
// Exit status 0 with one line on standard output saying where the page went;
// 1 with one line on standard error for a missing, empty or damaged page, or
// a page that cannot be printed. The PDF is written beside its name and put
// in place only when the page was finished: a PDF that cannot be written
// says the system's reason and leaves an older PDF of the page as it was.
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_writer.h"
#include "platform/window/pdf_document.h"

namespace {

struct LabelLine {
    int row = 0;
    std::string text;
};

// A message of the program's one writing routine as this program's own
// messages read: its first words in lower case, the file and the system's
// reason as they stand ("cannot write PRTFIL/WX1.PDF: NO SPACE LEFT ON THE
// DISK").
std::string lower(std::string text) {
    const size_t upTo = std::min(text.size(), text.find(' ', text.find(' ') + 1));
    for (size_t k = 0; k < upTo; ++k) text[k] = char(std::tolower(static_cast<unsigned char>(text[k])));
    return text;
}

int fail(const std::string& text) {
    std::fprintf(stderr, "kolvent: %s\n", text.c_str());
    return 1;
}

uint32_t u32(const QByteArray& b, qsizetype at) {
    return uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) |
           (uint32_t(uint8_t(b[at + 2])) << 16) | (uint32_t(uint8_t(b[at + 3])) << 24);
}
int16_t i16(const QByteArray& b, qsizetype at) {
    return int16_t(uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8)));
}

// The records of the page: false at a record cut short or wrongly framed.
bool readRecords(const QByteArray& bytes, std::vector<QByteArray>& records) {
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (bytes.size() - at < 8) return false;
        const uint32_t n = u32(bytes, at);
        if (n > uint32_t(bytes.size() - at - 8)) return false;
        if (u32(bytes, at + 4 + qsizetype(n)) != n) return false;
        records.push_back(bytes.mid(at + 4, qsizetype(n)));
        at += 8 + qsizetype(n);
    }
    return true;
}

// A name of 1 to 4 of A-Z, 0-9, "!" and "&".
bool plainPageName(const QString& name) {
    if (name.isEmpty() || name.size() > 4) return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() || c == '!' || c == '&') || c.unicode() > 127) return false;
    return true;
}

// The page file in PRTFIL whose name matches NAME.SVG regardless of case.
QString findPage(const QString& name) {
    QDir dir("PRTFIL");
    const QString wanted = (name + ".SVG").toUpper();
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.toUpper() == wanted) return dir.filePath(f);
    return QString();
}

}  // namespace

int main(int argc, char** argv) {
    // Asked for its usage, kolvent says it and prints nothing.
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help")
            return std::fputs("usage: KOLVENT NAME\n"
                              "       KOLVENT --help\n"
                              "Run in the installation folder: prints the saved page PRTFIL/NAME.SVG (NAME: 1 to 4\n"
                              "of A-Z, 0-9, \"!\") on the default printer, or into PRTFIL/NAME.PDF without one.\n",
                              stdout) < 0;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) return fail("usage: kolvent NAME (prints PRTFIL/NAME.SVG)");
    const QString name = QString::fromLocal8Bit(argv[1]).trimmed().toUpper();
    if (!plainPageName(name)) return fail("page name " + name.toStdString() + " not allowed");
    const QString path = findPage(name);
    if (path.isEmpty()) return fail("page PRTFIL/" + name.toStdString() + ".SVG not found");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail("page " + path.toStdString() + " cannot be read");
    std::vector<QByteArray> records;
    if (!readRecords(file.readAll(), records)) return fail("page " + path.toStdString() + " is damaged");
    if (records.empty()) return fail("page " + path.toStdString() + " is empty: nothing to print");

    // A group starts at its own row, or below the last line of the group
    // before it when that reaches further: a chart laid over another keeps
    // the labels of the one under it readable, on the page as in the window.
    std::vector<LabelLine> lines;
    int below = 0;  // the row after the last line of the groups so far
    for (size_t k = 0; k < records.size(); ++k) {
        const QByteArray& r = records[k];
        if (r.size() != 8) return fail("page " + path.toStdString() + " is damaged");
        if (i16(r, 6) != 10) continue;
        const int count = i16(r, 0), row = std::max<int>(i16(r, 2), below);
        if (count > 0) below = row + count;
        for (int j = 0; j < count; ++j) {
            if (++k >= records.size() || records[k].size() != 134)
                return fail("page " + path.toStdString() + " is damaged");
            const QByteArray& l = records[k];
            const int length = std::max(0, std::min<int>(i16(l, 0), 132));
            std::string text = l.mid(2, length).toStdString();
            for (char& ch : text)  // a binary byte is shown as a blank
                if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126) ch = ' ';
            lines.push_back({row + j, text});
        }
    }

    QPrinter printer(QPrinter::HighResolution);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    QString where;
    // Without a printer the PDF is made in memory, on the printer's page, as
    // the program makes the PDF of its screen, and written whole through the
    // one writing routine: a disk that fills up while it is written says so
    // instead of leaving a cut PDF.
    std::optional<kest::core::PendingFile> pdfFile;
    std::optional<kest::platform::PdfDocument> pdfDocument;
    QPaintDevice* device = &printer;
    if (info.isNull()) {
        const QString pdf = QDir("PRTFIL").filePath(name + ".PDF");
        pdfFile.emplace(std::filesystem::path(pdf.toStdString()));
        if (!pdfFile->good()) return fail(lower(pdfFile->commit().message));
        printer.setOutputFormat(QPrinter::PdfFormat);
        pdfDocument.emplace(printer.pageLayout(), printer.resolution(), "KESTOVARN PAGE " + name);
        device = &pdfDocument->device();
        where = "WRITTEN TO " + pdf;
    } else {
        printer.setPrinterName(info.printerName());
        where = "PRINTED ON " + info.printerName();
    }
    printer.setDocName("KESTOVARN PAGE " + name);
    QPainter p;
    if (!p.begin(device)) return fail("the printer cannot start the page");
    QFont title("Monospace");
    title.setStyleHint(QFont::TypeWriter);
    title.setPointSize(16);
    p.setFont(title);
    const int width = device->width();
    const int titleHeight = QFontMetrics(title, device).height();
    p.drawText(QRect(0, 0, width, titleHeight * 2), Qt::AlignHCenter | Qt::AlignVCenter, "PAGE " + name);
    QFont body("Monospace");
    body.setStyleHint(QFont::TypeWriter);
    body.setPointSize(8);
    p.setFont(body);
    const QFontMetrics fm(body, device);
    const int top = titleHeight * 3;
    for (const LabelLine& l : lines)
        p.drawText(0, top + l.row * fm.lineSpacing(), QString::fromLatin1(l.text.c_str()));
    if (!p.end()) return fail("the page cannot be finished");
    if (pdfFile) {
        pdfDocument->writeInto(*pdfFile);
        const kest::core::WriteOutcome o = pdfFile->commit();
        if (!o.ok) return fail(lower(o.message));
    }
    std::printf("%s\n", where.toStdString().c_str());
    return 0;
}
