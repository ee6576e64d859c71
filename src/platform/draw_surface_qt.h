// For the window code of the platform layer only: the picture behind a
// drawing surface, with everything pending painted into it.
#pragma once
#include <QImage>

#include "core/file_writer.h"
#include "platform/draw_surface.h"

namespace kest {

namespace platform {
QImage& surfaceImage(DrawSurface& s);
// Writes an image as a picture file of the format given ("PNG", "BMP")
// through the one routine that writes files: 0 written, 2 not written (the
// old file stays as it was; `outcome`, when given, says why).
int writePicture(const QImage& image, const char* format, const std::filesystem::path& file,
                 core::WriteOutcome* outcome);
}  // namespace platform

}  // namespace kest
