#pragma once

#include "engine/board.h"

namespace options {

// Board format "Вариант 1" (m1m3m1): wooden squares, visited ones plain.
// Starts a new game. A disabled item takes no clicks.
void clickFormat1(engine::Board& board);

// Board format "Вариант 2" (m1m3m2): plain squares, visited ones crossed out,
// colour fixed to "Цвет 1". Starts a new game. A disabled item takes no clicks.
void clickFormat2(engine::Board& board);

}  // namespace options
