// The backing image of each panel ("DA1.BMP" to "DA4.BMP"), saved at the end
// of every command line and reloaded when the panels are rebuilt.
#pragma once

namespace kest {

namespace app {
// Saves the picture of each panel as its backing image (WINSAVELOAD mode 1)
// and shows the panels as they now stand. Until the panels exist there is no
// picture to save and nothing is written.
void saveBackingImages();
}  // namespace app

}  // namespace kest
