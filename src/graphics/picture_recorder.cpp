/*
 * Holds the one bound PictureRecorder in a file-local pointer: pictureRecorder writes a message to
 * stderr and aborts if it is called before bindPictureRecorder, and a later bind replaces the
 * earlier recorder.
 */
#include "graphics/picture_recorder.h"

#include <cstdio>
#include <cstdlib>

namespace kest {

namespace {
PictureRecorder* g_recorder = nullptr;
}  // namespace

PictureRecorder& graphics::pictureRecorder() {
    if (!g_recorder) {
        std::fputs("internal error: the picture recorder is not bound\n", stderr);
        std::abort();
    }
    return *g_recorder;
}

void graphics::bindPictureRecorder(PictureRecorder& recorder) { g_recorder = &recorder; }

}  // namespace kest
