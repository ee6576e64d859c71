// The graphics area as pictures see it: one panel, or four. The panels
// belong to the shell above this folder, which implements GraphicsArea;
// app/bindings.cpp binds it at start-up.
#pragma once
#include <filesystem>
#include <vector>

#include "core/file_writer.h"
#include "platform/draw_surface.h"

namespace kest {

class GraphicsArea {
  public:
    virtual ~GraphicsArea() = default;
    // The panels' surfaces, panel 1 first.
    virtual std::vector<DrawSurface*> panels() = 0;
};
namespace output {
void bindGraphicsArea(GraphicsArea& area);

// Saves the picture of the graphics area: all four panels while four are
// shown, otherwise the current panel. 0 written, 1 unknown file type, 2 not
// written (no drawing, or the file could not be made: the old file stays as
// it was, and `outcome`, when given, says why).
int saveGraphicsAreaPicture(const std::filesystem::path& file, core::WriteOutcome* outcome = nullptr);
}  // namespace output

}  // namespace kest
