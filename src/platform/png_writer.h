// Lossless PNG writing of a panel's picture, made for speed: a picture of at
// most 256 colours (the usual case: a chart is drawn in the few colours of
// the colour table and their antialiased blends) is written as a palette
// image, any other as 8-bit RGB with one fixed row filter; both at a fast
// deflate level. A large picture is cut into strips of rows that are
// counted and compressed side by side. Decoding the file gives back exactly
// the pixels given.
#pragma once
#include <cstdint>
#include <filesystem>

#include "core/file_writer.h"

namespace kest::platform {

// Pixels are 0xAARRGGBB words (the alpha byte is ignored), rows top to
// bottom, `stride` words from one row to the next. The file is written
// through the one routine that writes files: a failure leaves the old
// picture as it was. False when it could not be written; `outcome`, when
// given, says why.
bool writePng(const std::filesystem::path& file, const uint32_t* pixels, int width, int height, int stride,
              core::WriteOutcome* outcome = nullptr);

}  // namespace kest::platform
