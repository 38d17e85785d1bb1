#pragma once

#include <QString>

#include "engine/tour.h"

namespace ui {

// Square n's object name, by its place: "square-<row>-<column>", counted from
// 1 at the bottom-left corner.
QString squareName(int n);

// What a screen reader says of square n: where it is, and what it shows.
QString squarePlace(int n);
QString squareState(const engine::Tour& tour, int n);

}  // namespace ui
