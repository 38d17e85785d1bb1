/*
 * Computes each square's knight moves at compile time into a table that knightTargets() only
 * reads. The spans it returns point into that constant table and stay valid for the whole run.
 * Entry 0 stays empty so that square numbers index it directly.
 */
#include "knight_targets.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace engine {
namespace {

struct TargetList {
    std::array<int, 8> squares{};
    std::size_t count = 0;
};

constexpr std::array<std::array<int, 2>, 8> knightSteps{
    {{1, 2}, {1, -2}, {-1, 2}, {-1, -2}, {2, 1}, {2, -1}, {-2, 1}, {-2, -1}}};

constexpr std::array<TargetList, squareCount + 1> buildTable() {
    std::array<TargetList, squareCount + 1> table{};
    for (int n = 1; n <= squareCount; ++n) {
        TargetList& list = table[static_cast<std::size_t>(n)];
        for (const auto& [dr, dc] : knightSteps) {
            const int r = rowOf(n) + dr;
            const int c = columnOf(n) + dc;
            // From square 10, step {1, 2} gives row 1, column 11; without the column test it would
            // pass as square 22.
            if (r >= 0 && r < boardSide && c >= 0 && c < boardSide) {
                list.squares[list.count++] = squareAt(r, c);
            }
        }
        // Sorts the filled part only, or the unused zeros would come first.
        std::sort(list.squares.begin(), list.squares.begin() + static_cast<long>(list.count));
    }
    return table;
}

constexpr auto targetTable = buildTable();

}  // namespace

std::span<const int> knightTargets(int n) {
    if (n < 1 || n > squareCount) {
        throw std::out_of_range("square number outside 1...100");
    }
    const TargetList& list = targetTable[static_cast<std::size_t>(n)];
    return {list.squares.data(), list.count};
}

}  // namespace engine
