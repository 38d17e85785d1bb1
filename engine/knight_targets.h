#pragma once

#include <span>

namespace engine {

constexpr int boardSide = 10;
constexpr int squareCount = boardSide * boardSide;

// Square n (1...100) lies in row (n-1)/10 from the bottom and column (n-1)%10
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

// The squares a knight's move away from square n, each once, in increasing order.
std::span<const int> knightTargets(int n);

}  // namespace engine
