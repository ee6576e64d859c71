#include "app/menu_services.h"

namespace kest {
namespace {
MenuServices* g_services = nullptr;
}  // namespace

void app::bindMenuServices(MenuServices& services) { g_services = &services; }

MenuServices& app::menuServices() { return g_services ? *g_services : programMenuServices(); }

}  // namespace kest
