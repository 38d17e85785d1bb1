#pragma once

namespace engine {

constexpr int boardSide = 10;
constexpr int squareCount = boardSide * boardSide;

// The knight starts every game here, in the bottom-left corner.
constexpr int startSquare = 1;

// Squares are numbered 1...100 row by row from the bottom-left corner: square n
// lies in row (n-1)/10, counted from the bottom, and column (n-1)%10, counted
// from the left.
constexpr int rowOf(int n) {
    return (n - 1) / boardSide;
}
constexpr int columnOf(int n) {
    return (n - 1) % boardSide;
}
constexpr int squareAt(int row, int column) {
    return boardSide * row + column + 1;
}

}  // namespace engine
