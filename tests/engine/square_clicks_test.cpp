#include <gtest/gtest.h>

#include <algorithm>

#include "board_fixture.h"

using engine::Picture;
using testing_support::enabledSquares;
using testing_support::squaresShowing;
using testing_support::StartedBoard;

using SquareClicks = StartedBoard;

TEST_F(SquareClicks, ClickingTheKnightOffersItsTwoTargetsOnly) {
    board.clickSquare(1);
    EXPECT_EQ(enabledSquares(board), (std::vector<int>{1, 13, 22}));
    EXPECT_EQ(board.moveCount.value(), 1);
    EXPECT_EQ(squaresShowing(board, Picture::WoodBoard).size(), 99u);

    board.clickSquare(1);  // again, before the first move
    EXPECT_EQ(enabledSquares(board), (std::vector<int>{1, 13, 22}));
    EXPECT_EQ(board.moveCount.value(), 1);
}

TEST_F(SquareClicks, DisabledSquaresTakeNoClicks) {
    board.clickSquare(13);
    EXPECT_EQ(board.moveCount.value(), 1);
    EXPECT_EQ(board.a(13).caption, "0");
}

TEST_F(SquareClicks, FirstMoveLeavesTheStartSquareVisitedAndDisabled) {
    for (int first : {13, 22}) {
        board.com3(board.d1);
        play({1, first});
        EXPECT_EQ(board.a(1).picture, Picture::None) << first;  // the visited picture of format 1
        EXPECT_FALSE(board.a(1).enabled) << first;
        EXPECT_EQ(board.a(first).picture, Picture::Knight1);
        EXPECT_EQ(board.a(first).caption, "2");
        std::vector<int> expected{first};
        for (int t : engine::knightTargets(first)) {
            if (t != 1) {
                expected.push_back(t);
            }
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(enabledSquares(board), expected) << first;
    }
}

TEST_F(SquareClicks, VisitedTargetsGetTheVisitedPictureUnvisitedAreOffered) {
    board.d3.picture = Picture::Cross;  // make the visited picture visible
    play({1, 13, 34, 22});              // 22 has 1, 34 as visited targets
    EXPECT_EQ(board.a(34).picture, Picture::Cross);
    EXPECT_EQ(board.a(1).picture, Picture::Cross);
    EXPECT_FALSE(board.a(34).enabled);
    EXPECT_EQ(board.a(22).picture, Picture::Knight1);
    for (int t : engine::knightTargets(22)) {
        if (t != 1 && t != 34) {
            EXPECT_TRUE(board.a(t).enabled) << t;
            EXPECT_EQ(board.a(t).picture, Picture::WoodBoard) << t;
        }
    }
    // Nothing outside the targets was offered or marked.
    const auto targets = engine::knightTargets(22);
    for (int n = 2; n <= 100; ++n) {
        const bool isTarget = std::find(targets.begin(), targets.end(), n) != targets.end();
        if (!isTarget && n != 22 && n != 13) {
            EXPECT_FALSE(board.a(n).enabled) << n;
            EXPECT_EQ(board.a(n).picture, Picture::WoodBoard) << n;
        }
    }
}

TEST_F(SquareClicks, MoveToACornerOffersOnlyItsUnvisitedTargets) {
    // a1 a13 a5 a17 a29 a10: from the corner a10, a29 is visited and a18 is not.
    play({1, 13, 5, 17, 29, 10});
    EXPECT_EQ(enabledSquares(board), (std::vector<int>{10, 18}));
}

TEST_F(SquareClicks, DeadEndOffersNothingAndReportsNothing) {
    // The corner a10 is entered from a18 after its other target a29 was visited.
    play({1, 13, 5, 17, 29, 37, 18, 10});
    EXPECT_EQ(board.moveCount.value(), 8);
    EXPECT_EQ(enabledSquares(board), std::vector<int>{10});
    EXPECT_EQ(victory.shown, 0);
}

TEST_F(SquareClicks, EmptyVisitedPictureLeavesOnlyTheBackColour) {
    play({1, 13, 34, 22});
    EXPECT_EQ(board.a(34).picture, Picture::None);
}
