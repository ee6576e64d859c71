// The backing image of each panel ("DA1.BMP" to "DA4.BMP"), saved at the end
// of every command line and reloaded when a window is exposed.
#pragma once

namespace kest {

// Saves the picture of each panel as its backing image. Until the panels
// exist there is no picture to save and nothing is written.
void saveBackingImages();

}  // namespace kest
