#include "app/menu_services.h"

namespace kest {
namespace {
MenuServices* g_services = nullptr;
}  // namespace

void bindMenuServices(MenuServices& services) { g_services = &services; }

MenuServices& menuServices() { return g_services ? *g_services : programMenuServices(); }

}  // namespace kest
