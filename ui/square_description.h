#pragma once

#include <QString>

#include "engine/board.h"

namespace ui {

// What a screen reader says of square n: where it is, and what it shows.
QString squarePlace(int n);
QString squareState(const engine::Board& board, int n);

}  // namespace ui
