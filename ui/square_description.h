#pragma once

#include <QString>

#include "engine/tour.h"

namespace ui {

// Square n's object name, by its place: "square-<row>-<column>", counted from
// 1 at the bottom-left corner.
QString squareName(int n);

// What a screen reader says of square n: where it is (column and row, "3 2"),
// and what it shows.
QString squarePlace(int n);
QString squareState(const engine::Tour& tour, int n);
// Both, and the knight's move: square n as the whole board is read.
QString squareReading(const engine::Tour& tour, int n);

// What a screen reader says at once after the player's request: the move just
// made and what it offers, the squares offered by the knight, a new game.
QString moveNews(const engine::Tour& tour);
QString offersNews(const engine::Tour& tour);
QString newGameNews();

}  // namespace ui
