// KESTOVARN main program (until the main window exists: opens the grid file
// named on the command line and prints its contents).
#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::puts("KESTOVARN");
    return 0;
}
