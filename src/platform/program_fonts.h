// The faces the program writes its texts in: DejaVu Sans and DejaVu Sans
// Mono, built into the program. Chart texts, the panel captions and the
// window's own widgets use them whatever the machine's font configuration
// would choose, so that a picture and the window's layout are the same on
// every machine. Qt types: for the platform layer only.
#pragma once
#include <QByteArray>
#include <QFont>
#include <QRawFont>

namespace kest::platform {

enum class Face { Sans, Mono };

// The pixel height of the window's texts (menus, message rows, captions).
inline constexpr int kWidgetTextPixels = 12;

// The font configuration of the process: the machine's own, with rules of
// the program's added last, so that its two faces are drawn alike whatever
// the machine's rules say (antialiased, lightly hinted, no subpixel colours,
// no autohinter). Made once; a second caller waits for the first. Every face
// below makes sure of it; a start-up may make it early on a thread of its own.
void prepareFontConfiguration();

// The face's font file as built into the program.
const QByteArray& faceData(Face face);

// The face at a pixel height, read straight from the built-in file: its
// glyphs, advances and rendering owe nothing to the machine's font
// configuration. Needs a QGuiApplication.
QRawFont rawFace(Face face, double pixelHeight);

// The face for widgets, registered with the application's font database on
// first use, at kWidgetTextPixels, hinted and antialiased the same way on
// every machine. Needs a QGuiApplication.
QFont widgetFont(Face face);

// The height of a panel's caption (the caption strip above a panel in the
// four-panel layout): one line of the widget face and its margin.
int captionHeight();

}  // namespace kest::platform
