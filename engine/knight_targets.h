#pragma once

#include <span>

#include "square_numbers.h"

namespace engine {

// The squares a knight's move away from square n (1...100), each once, in
// increasing order. Throws std::out_of_range for a number off the board.
std::span<const int> knightTargets(int n);

}  // namespace engine
