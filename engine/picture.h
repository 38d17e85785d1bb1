#pragma once

#include <cstdint>

namespace engine {

// What a square shows over its back colour. A picture is a plain value: a
// square keeps the one it was given until it is given another.
enum class Picture : std::uint8_t {
    None,          // just the back colour
    WoodBoard,     // the wooden board's unvisited squares
    SolidKnight,   // a light knight's head on wood
    HollowKnight,  // the same head drawn as an outline
    Cross,         // the plain board's visited squares
};

}  // namespace engine
