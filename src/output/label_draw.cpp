#include "output/label_draw.h"

#include <string>

#include "core/globals.h"

namespace kest {

void drawLabelText(int row, std::string_view text) {
    globals().output.labelDrawing.calls.push_back({row, std::string(text)});
}

}  // namespace kest
