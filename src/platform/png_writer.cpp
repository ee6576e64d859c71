#include "platform/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <system_error>
#include <vector>

namespace kest::platform {

namespace {

// The colours of a picture when there are at most 256 of them: an open
// address table of 512 slots keyed by the colour, the palette in the order
// the colours are first met.
class Palette {
  public:
    Palette() { slot_.fill(kEmpty); }

    // The palette index of the colour; -1 once a 257th colour turns up.
    int indexOf(uint32_t rgb) {
        size_t h = (rgb * 2654435761u) >> 23;  // 9 bits
        for (;;) {
            const uint32_t s = slot_[h];
            if (s == kEmpty) break;
            if (colours_[s] == rgb) return int(s);
            h = (h + 1) & 511;
        }
        if (colours_.size() == 256) return -1;
        slot_[h] = uint32_t(colours_.size());
        colours_.push_back(rgb);
        return int(colours_.size() - 1);
    }
    const std::vector<uint32_t>& colours() const { return colours_; }

  private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    std::array<uint32_t, 512> slot_;
    std::vector<uint32_t> colours_;
};

// Whether the picture has at most 256 colours; the palette then holds them
// in the order they are first met, rows top to bottom.
bool fitsPalette(const uint32_t* pixels, int width, int height, int stride, Palette& palette) {
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + size_t(y) * size_t(stride);
        uint32_t last = 0;
        bool known = false;
        for (int x = 0; x < width; ++x) {
            const uint32_t c = row[x] & 0xFFFFFFu;
            if (known && c == last) continue;
            if (palette.indexOf(c) < 0) return false;
            last = c;
            known = true;
        }
    }
    return true;
}

// One row of the picture as the file holds it: palette indices, or red,
// green and blue bytes.
void packRow(const uint32_t* row, int width, Palette* palette, uint8_t* out) {
    if (palette) {
        uint32_t last = 0;
        int lastIndex = -1;
        for (int x = 0; x < width; ++x) {
            const uint32_t c = row[x] & 0xFFFFFFu;
            if (c != last || lastIndex < 0) {
                lastIndex = palette->indexOf(c);
                last = c;
            }
            *out++ = uint8_t(lastIndex);
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        *out++ = uint8_t(row[x] >> 16);
        *out++ = uint8_t(row[x] >> 8);
        *out++ = uint8_t(row[x]);
    }
}

struct PngFile {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
    }
};

// Writes the picture one row at a time through rowBuffer (one packed row),
// so that no second copy of the whole picture is ever held; false on any
// failure of libpng or of the file. Kept free of objects with destructors
// between setjmp and longjmp.
bool encode(PngFile& f, const uint32_t* pixels, int width, int height, int stride, Palette* palette,
            uint8_t* rowBuffer) {
    if (setjmp(png_jmpbuf(f.png))) return false;
    png_init_io(f.png, f.file);
    png_set_compression_level(f.png, 1);
    if (palette) {
        // Palette rows gain nothing from filtering.
        png_set_filter(f.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_IHDR(f.png, f.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_PALETTE,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_color entries[256];
        const int n = int(palette->colours().size());
        for (int k = 0; k < n; ++k) {
            const uint32_t c = palette->colours()[size_t(k)];
            entries[k].red = png_byte((c >> 16) & 255);
            entries[k].green = png_byte((c >> 8) & 255);
            entries[k].blue = png_byte(c & 255);
        }
        png_set_PLTE(f.png, f.info, entries, n);
    } else {
        png_set_filter(f.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_IHDR(f.png, f.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    }
    png_write_info(f.png, f.info);
    for (int y = 0; y < height; ++y) {
        packRow(pixels + size_t(y) * size_t(stride), width, palette, rowBuffer);
        png_write_row(f.png, rowBuffer);
    }
    png_write_end(f.png, f.info);
    return true;
}

}  // namespace

bool writePng(const std::filesystem::path& file, const uint32_t* pixels, int width, int height, int stride) {
    if (width < 1 || height < 1 || !pixels) return false;
    Palette palette;
    const bool indexed = fitsPalette(pixels, width, height, stride, palette);
    std::vector<uint8_t> rowBuffer(size_t(width) * (indexed ? 1 : 3));

    std::filesystem::path temporary = file;
    temporary += ".tmp";
    bool written = false;
    {
        PngFile f;
        f.file = std::fopen(temporary.string().c_str(), "wb");
        if (!f.file) return false;
        f.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (f.png) f.info = png_create_info_struct(f.png);
        written = f.png && f.info &&
                  encode(f, pixels, width, height, stride, indexed ? &palette : nullptr, rowBuffer.data());
        if (written) written = std::fflush(f.file) == 0 && !std::ferror(f.file);
    }
    std::error_code ec;
    if (written) std::filesystem::rename(temporary, file, ec);
    if (!written || ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace kest::platform
