// The printer: the default printer's name and one-page documents with a
// picture placed on the page. Where the machine has no printer the document
// goes to a PDF file instead. The program binds the Qt printer at start-up;
// tests bind one of their own.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_writer.h"
#include "platform/draw_surface.h"

namespace kest::platform {

class Printer {
  public:
    virtual ~Printer() = default;
    // The default printer's name; empty when there is none.
    virtual std::string defaultPrinterName() = 0;
    // Starts a document of one page named `document` on the printer, or,
    // when the printer name is empty, a PDF document that endDocument()
    // writes into the file `pdf` (which the caller then puts in place), and
    // gives the page's size in device pixels. False when the document cannot
    // be started.
    virtual bool startDocument(const std::string& printerName, const std::string& document,
                               core::PendingFile* pdf, int& width, int& height) = 0;
    // Draws the picture file into the rectangle of the page (device pixels,
    // from the top-left corner). False when the picture cannot be read.
    virtual bool drawPicture(const std::filesystem::path& picture, int left, int top, int width,
                             int height) = 0;
    // Ends the page and the document. False when it could not be finished,
    // or when its PDF could not be written (the file then holds the system's
    // reason).
    virtual bool endDocument() = 0;
};

// The Qt printer of the machine.
Printer& systemPrinter();
void bindPrinter(Printer& printer);
Printer& printer();

// Saves the panels of the graphics area as one picture: one panel as it is,
// four side by side two by two (1 top left, 2 top right, 3 bottom left, 4
// bottom right). The format follows the extension. 0 written, 1 unknown
// extension, 2 not written (the old file stays as it was; `outcome`, when
// given, says why).
int saveGraphicsArea(const std::vector<DrawSurface*>& panels, const std::filesystem::path& file,
                     core::WriteOutcome* outcome = nullptr);

}  // namespace kest::platform
