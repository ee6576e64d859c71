// How a finished display leaves the screen: the plot output option (the
// word "POPT"), printing the screen (the word "PRNT"), and handing a saved
// page to the print program BATCH\KOLVENT.
//
// Option letters: "S" screen, "M" the menu page (only under the command word
// "MENU"), "N" pages saved under a given name, "A" pages saved under
// automatic names, "P" the printer page "&PRT" (only under "CMND"; there "M"
// means "P"). While "P" is in force every picture is recorded into the
// printer page.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "core/word.h"

namespace kest {

// Where a picture of bw x bh pixels goes on a page whose printable width and
// height minus 1 are w and h (device pixels): one fifth of the page stays
// empty above and below, the aspect ratio holds to whole percent, and the
// picture is centred; a picture too wide for that takes the page's width,
// keeps its shape and is centred between the margins.
struct PageRect {
    int left = 0, top = 0, width = 0, height = 0;
};
PageRect StretchBitmapToPage(int bw, int bh, int w, int h);

// The default printer's name into buffer when it is shorter than size
// (returns true); false when there is no default printer.
bool DefaultPrinterName(std::string& buffer, int size);

// Prints the picture file as the one page of the document "DUFELMAR32" on
// the default printer or, with no printer, into the PDF file pdf. Returns
// 0 printed, 1 written to the PDF file, 2 not printed; where says where the
// page went or why not.
int PrintBitmapFile(const std::filesystem::path& picture, const std::filesystem::path& pdf,
                    std::string& where);

// Saves the graphics area as "Screen.bmp" and prints it (Screen.pdf beside
// it when there is no printer); the message line says where it went.
void PRINTSCREEN();

// Sets the plot output option from word (the set's second word); a blank
// word with mode 1 asks for the letter on message row 1. commandWord is the
// command processor's command word ("CMND", "MENU").
void SETPOPT(Word word, int mode, Word commandWord);

// Hands the page named by word (blank: the printer or menu page of the
// option in force, else a name asked for) to the print program. Status 0
// when it was handed on, 1 otherwise.
void PRTONE(Word word, int& status);
// Runs BATCH\KOLVENT with the page name as its only argument; the message
// line says where the page went, or why not. Returns the program's exit
// status (-1 when it could not be started).
int SNDPRT(std::string_view name);

// The black-and-white switch of the word "BKWT": no effect on the picture.
void BLKWHT();

}  // namespace kest
