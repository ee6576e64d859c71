#include "platform/window_kit.h"

#include <dlfcn.h>

#include <system_error>

#include "core/log.h"

namespace kest::platform {
namespace {

WindowKit* g_windowKit = nullptr;
WindowKit* g_loaded = nullptr;
bool g_tried = false;
std::string g_error;

// The kit's library is taken from the folder the program itself was started
// from, never from the working folder or a search path: nothing a user's
// files or environment hold can change which code is loaded.
WindowKit* loadKit() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty()) {
        g_error = "the program's own folder cannot be found";
        return nullptr;
    }
    const std::filesystem::path library = program.parent_path() / kWindowKitLibrary;
    // Never closed: the widgets it makes live to the program's end.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        g_error = why ? why : library.string() + " cannot be loaded";
        return nullptr;
    }
    void* entry = dlsym(handle, kWindowKitEntry);
    if (!entry) {
        g_error = library.string() + " has no " + kWindowKitEntry;
        return nullptr;
    }
    WindowKit* kit = reinterpret_cast<WindowKit* (*)()>(entry)();
    if (!kit) g_error = library.string() + " gave no window kit";
    return kit;
}

}  // namespace

WindowKit* windowKit() {
    if (g_windowKit) return g_windowKit;
    if (!g_tried) {
        g_tried = true;
        g_loaded = loadKit();
        if (!g_loaded) core::logLine("THE WINDOW LIBRARY CANNOT BE LOADED: " + g_error);
    }
    return g_loaded;
}

std::string windowKitError() { return g_error; }

void bindWindowKit(WindowKit& kit) { g_windowKit = &kit; }

}  // namespace kest::platform
