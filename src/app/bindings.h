// The one place where the program's own implementations of the interfaces
// that lower folders declare are bound: at start-up, and by the test main at
// the start of every test case.
#pragma once

namespace kest {

namespace app {
// Binds the interfaces and registers every folder's words in the word table.
void bindInterfaces();
}  // namespace app

}  // namespace kest
