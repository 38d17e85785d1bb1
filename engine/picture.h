#pragma once

#include <cstdint>

namespace engine {

// A picture is a value: holders and squares hold one of the named pictures or
// none, and assigning copies it.
enum class Picture : std::uint8_t {
    None,
    WoodBoard,  // the board picture of board format 1
    Knight1,    // a light knight's head on wood
    Knight2,    // the same head drawn hollow
    Cross,      // the visited picture of board format 2
    NightSea,   // the main window's background
    Reset,      // the face of the Reset button
    Icon,       // the program icon
};

}  // namespace engine
