// Linked into every program of the sanitizer build: libraries a program loads
// at run time stay loaded until it ends.
//
// The leak checker runs at exit and finds a block only through what is still
// mapped. A library that keeps a block in its own globals and is unloaded
// before then leaves that block unreachable, and the report names no frame
// of it to suppress: the fast unwinder stops at the unloaded module. Seen
// with Mesa 22.3.6-1+deb12u2 (Debian 12's point release of 2026): its EGL
// loads the GPU driver for Qt's Wayland hardware integration, and unloads it
// with the driver's 128-byte block still held. Kept loaded, the driver's
// block stays reachable whatever a later release moves where, and a leak of
// the game's own is still reported (sanitizer.own_leak_reported).
//
// The program's own definition comes before the sanitizer runtime's and the C
// library's in the dynamic linker's search, so every library's call lands
// here. (A full unwind on every allocation would let a suppression name the
// driver instead, but makes a game under test ten times slower to start.)
#include <dlfcn.h>

extern "C" int dlclose(void* /*handle*/) noexcept {
    return 0;
}
