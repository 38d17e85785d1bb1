#pragma once

#include "engine/board.h"

namespace options {

// Knight "Вариант 1" (m1m2m1) and "Вариант 2" (m1m2m2): the knight picture for
// the moves to come. Nothing is repainted. A disabled item takes no clicks.
void clickKnight1(engine::Board& board);
void clickKnight2(engine::Board& board);

}  // namespace options
