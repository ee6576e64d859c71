#include "graphics/picture_recorder.h"

#include <cstdio>
#include <cstdlib>

namespace kest {

namespace {
PictureRecorder* g_recorder = nullptr;

class NoPage final : public PictureRecorder {
  public:
    void penCall(int16_t, int16_t, int16_t, int16_t) override {}
    void newPicture() override {}
};
}  // namespace

graphics::PagesUntouched::PagesUntouched() : kept_(g_recorder) {
    static NoPage none;
    g_recorder = &none;
}

graphics::PagesUntouched::~PagesUntouched() { g_recorder = kept_; }

PictureRecorder& graphics::pictureRecorder() {
    if (!g_recorder) {
        std::fputs("internal error: the picture recorder is not bound\n", stderr);
        std::abort();
    }
    return *g_recorder;
}

void graphics::bindPictureRecorder(PictureRecorder& recorder) { g_recorder = &recorder; }

}  // namespace kest
