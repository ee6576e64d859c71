#include "platform/png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdio>
#include <cstring>
#include <latch>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace kest::platform {

namespace {

// The colours of a picture when there are at most 256 of them: an open
// address table of 512 slots keyed by the colour, the palette in the order
// the colours are first met.
class Palette {
  public:
    Palette() {
        slot_.fill(kEmpty);
        colours_.reserve(256);
    }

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

// Whether the picture's rows have at most 256 colours between them; the
// palette gains them in the order they are first met, rows bottom to top.
// The count starts at the bottom because a chart's colour bar lies there
// with most of the chart's colours: a picture of more than 256 (the usual
// antialiased chart) is then known after a few rows rather than at its end.
bool fitsPalette(const uint32_t* pixels, int width, int height, int stride, Palette& palette) {
    for (int y = height - 1; y >= 0; --y) {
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

// One row of the picture as the file holds it: the filter byte (none),
// then palette indices, or red, green and blue bytes.
void packRow(const uint32_t* row, int width, Palette* palette, uint8_t* out) {
    *out++ = 0;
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

// One horizontal strip of the picture, compressed on its own: a run of
// deflate blocks that ends on a byte boundary (or, for the last strip, with
// the final block), so that the strips laid end to end are one deflate
// stream. A strip starts with an empty window, which costs a few bytes.
struct Strip {
    int y0 = 0, y1 = 0;
    // The compressed bytes; the buffer is not cleared beforehand, so that
    // only the part written is ever touched.
    std::unique_ptr<uint8_t[]> deflated;
    size_t capacity = 0, used = 0;
    uLong adler = 1;  // of the strip's uncompressed bytes
    size_t rawBytes = 0;
    bool ok = false;

    void grow() {
        const size_t more = std::max<size_t>(capacity * 2, 64 * 1024);
        std::unique_ptr<uint8_t[]> bigger(new uint8_t[more]);
        if (used) std::memcpy(bigger.get(), deflated.get(), used);
        deflated = std::move(bigger);
        capacity = more;
    }
};

bool deflateStrip(Strip& s, const uint32_t* pixels, int width, int stride, Palette* palette, bool last) {
    z_stream z{};
    // Level 1: the fastest deflate that still finds matches; raw, as the
    // strips share one stream header. Memory level 7 (192 KiB a compressor)
    // was as fast as the default on charts, and as small.
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 7, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    const size_t rowBytes = 1 + size_t(width) * (palette ? 1 : 3);
    std::vector<uint8_t> row(rowBytes);
    // Charts compress to a tenth or less; the buffer grows if not.
    s.capacity = size_t(deflateBound(&z, uLong(rowBytes) * uLong(s.y1 - s.y0)) / 4 + 1024);
    s.deflated.reset(new uint8_t[s.capacity]);
    bool ok = true;
    for (int y = s.y0; y < s.y1 && ok; ++y) {
        packRow(pixels + size_t(y) * size_t(stride), width, palette, row.data());
        s.adler = adler32(s.adler, row.data(), uInt(rowBytes));
        s.rawBytes += rowBytes;
        z.next_in = row.data();
        z.avail_in = uInt(rowBytes);
        // The last row closes the strip: on a byte boundary, or with the
        // final block.
        const int flush = y + 1 < s.y1 ? Z_NO_FLUSH : (last ? Z_FINISH : Z_SYNC_FLUSH);
        for (;;) {
            if (s.capacity - s.used < 256) s.grow();
            z.next_out = s.deflated.get() + s.used;
            z.avail_out = uInt(s.capacity - s.used);
            const int st = deflate(&z, flush);
            s.used = s.capacity - z.avail_out;
            if (st == Z_STREAM_END) break;
            if (st != Z_OK) {
                ok = false;
                break;
            }
            // Done with this row once the input is taken and the output
            // had room to spare (a finish goes on to its end).
            if (z.avail_in == 0 && z.avail_out > 0 && flush != Z_FINISH) break;
        }
    }
    deflateEnd(&z);
    return ok;
}

// Runs work(k) for k = 0..n-1 at the same time, work(0) on the calling
// thread; should a thread not start, its part runs here afterwards.
template <class Work>
void runTogether(int n, Work&& work) {
    std::vector<std::thread> threads;
    std::vector<int> notStarted;
    for (int k = 1; k < n; ++k) {
        try {
            threads.emplace_back(work, k);
        } catch (const std::system_error&) {
            notStarted.push_back(k);
        }
    }
    work(0);
    for (auto& t : threads) t.join();
    for (int k : notStarted) work(k);
}

void putBigEndian(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// One PNG chunk: length, type, the data given in pieces, and the CRC of
// type and data.
bool writeChunk(std::FILE* f, const char* type, const std::vector<std::string_view>& pieces) {
    uint32_t length = 0;
    for (const auto& p : pieces) length += uint32_t(p.size());
    uint8_t head[8];
    putBigEndian(head, length);
    std::copy(type, type + 4, head + 4);
    uLong crc = crc32(0, head + 4, 4);
    bool ok = std::fwrite(head, 1, 8, f) == 8;
    for (const auto& p : pieces) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(p.data()), uInt(p.size()));
        ok = ok && std::fwrite(p.data(), 1, p.size(), f) == p.size();
    }
    uint8_t tail[4];
    putBigEndian(tail, uint32_t(crc));
    return ok && std::fwrite(tail, 1, 4, f) == 4;
}

std::string_view bytes(const uint8_t* p, size_t n) { return {reinterpret_cast<const char*>(p), n}; }

// The picture encoded into the open file.
bool encode(std::FILE* f, const uint32_t* pixels, int width, int height, int stride) {
    // A picture of some size is cut into strips that are compressed side by
    // side; a small one is one strip. Two strips take most of what more would
    // gain, and each costs its compressor's memory.
    constexpr size_t kPixelsAStrip = 128 * 1024;
    constexpr unsigned kMostStrips = 2;
    const size_t total = size_t(width) * size_t(height);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int n = int(std::clamp<size_t>(total / kPixelsAStrip, 1, std::min(kMostStrips, cores)));
    std::vector<Strip> strips(size_t(std::min(n, height)));
    const int count = int(strips.size());
    for (int k = 0; k < count; ++k) {
        strips[size_t(k)].y0 = int(int64_t(height) * k / count);
        strips[size_t(k)].y1 = int(int64_t(height) * (k + 1) / count);
    }

    // The colours are counted on this thread while the other strips' threads
    // start (starting a thread can take as long as the count); they wait for
    // the palette, then every strip is compressed.
    Palette palette;
    bool indexed = false;
    std::latch counted(1);
    runTogether(count, [&](int k) {
        if (k == 0) {
            indexed = fitsPalette(pixels, width, height, stride, palette);
            counted.count_down();
        } else {
            counted.wait();
        }
        Strip& s = strips[size_t(k)];
        try {
            // Each strip looks colours up in its own copy of the palette.
            Palette own = palette;
            s.ok = deflateStrip(s, pixels, width, stride, indexed ? &own : nullptr, k + 1 == count);
        } catch (const std::bad_alloc&) {
            s.ok = false;
        }
    });
    uLong adler = 1;
    for (const Strip& s : strips) {
        if (!s.ok) return false;
        adler = adler32_combine(adler, s.adler, z_off_t(s.rawBytes));
    }

    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::fwrite(signature, 1, 8, f) != 8) return false;
    uint8_t header[13];
    putBigEndian(header, uint32_t(width));
    putBigEndian(header + 4, uint32_t(height));
    header[8] = 8;                // bits a sample (or a palette index)
    header[9] = indexed ? 3 : 2;  // palette, or red-green-blue
    header[10] = header[11] = 0;  // deflate; the five row filters
    header[12] = 0;               // not interlaced
    if (!writeChunk(f, "IHDR", {bytes(header, 13)})) return false;
    if (indexed) {
        std::vector<uint8_t> entries;
        for (uint32_t c : palette.colours()) {
            entries.push_back(uint8_t(c >> 16));
            entries.push_back(uint8_t(c >> 8));
            entries.push_back(uint8_t(c));
        }
        if (!writeChunk(f, "PLTE", {bytes(entries.data(), entries.size())})) return false;
    }
    // The zlib stream: its header (deflate, 32 KiB window, fastest level),
    // the strips, the Adler-32 of all rows.
    static const uint8_t streamHeader[2] = {0x78, 0x01};
    uint8_t streamEnd[4];
    putBigEndian(streamEnd, uint32_t(adler));
    std::vector<std::string_view> data{bytes(streamHeader, 2)};
    for (const Strip& s : strips) data.push_back(bytes(s.deflated.get(), s.used));
    data.push_back(bytes(streamEnd, 4));
    size_t length = 0;
    for (const auto& piece : data) length += piece.size();
    if (length > 0x7FFFFFFFu) return false;  // past what one chunk can hold
    return writeChunk(f, "IDAT", data) && writeChunk(f, "IEND", {});
}

}  // namespace

bool writePng(const std::filesystem::path& file, const uint32_t* pixels, int width, int height, int stride,
              core::WriteOutcome* outcome) {
    if (width < 1 || height < 1 || !pixels) {
        if (outcome) *outcome = core::WriteOutcome{};
        return false;
    }
    core::PendingFile pending(file);
    if (pending.good()) {
        std::FILE* f = std::fopen(pending.temporary().string().c_str(), "wb");
        if (!f) {
            pending.fail(errno);
        } else {
            bool written = encode(f, pixels, width, height, stride);
            written = std::fflush(f) == 0 && !std::ferror(f) && written;
            const int e = written ? 0 : errno;
            if (std::fclose(f) != 0 && written) pending.fail(errno);
            if (!written) pending.fail(e);
        }
    }
    const core::WriteOutcome o = pending.commit();
    if (outcome) *outcome = o;
    return o.ok;
}

}  // namespace kest::platform
