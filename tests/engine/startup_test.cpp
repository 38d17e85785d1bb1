/*
 * Checks what a tour holds before the first click and which square numbers it accepts. The fixture
 * builds a new game for each test, so the counts, pictures and clickable squares read here are
 * those of the start position.
 */
#include <gtest/gtest.h>

#include "tour_fixture.h"

using engine::Picture;
using testing_support::squaresFrom;
using testing_support::StartedGame;

TEST_F(StartedGame, OnlyTheKnightOnSquareOneCanBeClickedAndTheRestShowsWood) {
    EXPECT_EQ(tour.moveCount(), 1);
    EXPECT_EQ(tour.knightSquare(), 1);
    EXPECT_EQ(clickableSquares(), std::vector<int>{1});
    EXPECT_EQ(squaresShowing(Picture::SolidKnight), std::vector<int>{1});
    EXPECT_EQ(squaresShowing(Picture::WoodBoard), squaresFrom(2, 100));
    EXPECT_EQ(tour.square(1).moveNumber, 1);
    for (int n = 2; n <= engine::squareCount; ++n) {
        EXPECT_EQ(tour.square(n).moveNumber, 0) << "square " << n;
        EXPECT_FALSE(tour.square(n).visited()) << "square " << n;
    }
}

TEST(Tour, SquareNumbersOffTheBoardThrow) {
    engine::Tour tour;
    // 0 and 101 lie just outside 1 to 100; reading and clicking must both refuse them.
    for (int n : {0, -1, 101}) {
        EXPECT_THROW(tour.square(n), std::out_of_range) << n;
        EXPECT_THROW(tour.click(n), std::out_of_range) << n;
    }
}
