/*
 * Checks which squares knightTargets gives on the 10 by 10 board, whose squares are numbered from
 * 1. Target counts are checked by kind of square and in total, a few lists are spelled out, and
 * every pair is tested for the knight's geometry and for a way back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/knight_targets.h"
#include "tour_fixture.h"

using engine::knightTargets;
using testing_support::targetsOf;

namespace {

// Steps to the nearest edge: 0 on the rim, 4 in the middle. Square 23, at row 2 and column 2
// counted from 0, gives 2.
int ring(int n) {
    const int r = engine::rowOf(n), c = engine::columnOf(n);
    return std::min({r, c, 9 - r, 9 - c});
}

}  // namespace

TEST(KnightTargets, CountsByKindOfSquare) {
    // Kind of square -> expected targets each, and how many such squares.
    struct Kind {
        const char* name;
        std::vector<int> squares;
        std::size_t targets;
    };
    const std::vector<Kind> kinds{
        {"corner", {1, 10, 91, 100}, 2},
        {"edge next to a corner", {2, 9, 11, 20, 81, 90, 92, 99}, 3},
        {"diagonally next to a corner", {12, 19, 82, 89}, 4},
    };
    for (const Kind& kind : kinds) {
        for (int n : kind.squares) {
            EXPECT_EQ(knightTargets(n).size(), kind.targets) << kind.name << " square " << n;
        }
    }

    std::map<std::size_t, int> squaresByTargetCount;
    std::size_t total = 0;
    for (int n = 1; n <= engine::squareCount; ++n) {
        const std::size_t count = knightTargets(n).size();
        ++squaresByTargetCount[count];
        total += count;
        // Two steps or more from every edge, none of the eight jumps can leave the board.
        if (ring(n) >= 2) {
            EXPECT_EQ(count, 8u) << "inner square " << n;
        }
    }
    // 4*2 + 8*3 + 28*4 + 24*6 + 36*8, so each move counts once in either direction.
    EXPECT_EQ(total, 576u);
    // Four targets: the 24 remaining edge squares, and the 4 diagonally next to a corner.
    const std::map<std::size_t, int> expected{{2, 4}, {3, 8}, {4, 24 + 4}, {6, 24}, {8, 36}};
    EXPECT_EQ(squaresByTargetCount, expected);
}

TEST(KnightTargets, Examples) {
    EXPECT_EQ(targetsOf(1), (std::vector<int>{13, 22}));
    EXPECT_EQ(targetsOf(10), (std::vector<int>{18, 29}));
    EXPECT_EQ(targetsOf(100), (std::vector<int>{79, 88}));
    EXPECT_EQ(targetsOf(23), (std::vector<int>{2, 4, 11, 15, 31, 35, 42, 44}));
}

TEST(KnightTargets, AreAKnightsMoveAwaySymmetricAndDistinct) {
    for (int n = 1; n <= engine::squareCount; ++n) {
        const std::vector<int> targets = targetsOf(n);
        // Only neighbours are compared, so this finds duplicates only in a sorted list.
        EXPECT_TRUE(std::adjacent_find(targets.begin(), targets.end()) == targets.end()) << n;
        for (int t : targets) {
            const int dr = std::abs(engine::rowOf(t) - engine::rowOf(n));
            const int dc = std::abs(engine::columnOf(t) - engine::columnOf(n));
            EXPECT_TRUE((dr == 1 && dc == 2) || (dr == 2 && dc == 1)) << n << "->" << t;
            const std::vector<int> back = targetsOf(t);
            EXPECT_TRUE(std::find(back.begin(), back.end(), n) != back.end()) << n << "<->" << t;
        }
    }
}

TEST(KnightTargets, RejectsSquaresOffTheBoard) {
    EXPECT_THROW(knightTargets(0), std::out_of_range);
    EXPECT_THROW(knightTargets(101), std::out_of_range);
}
