// What a move leaves on the board: move numbers, pictures and offers.

#include <gtest/gtest.h>

#include <algorithm>

#include "tour_fixture.h"

using engine::Picture;
using testing_support::differences;
using testing_support::Game;
using testing_support::lookOf;
using testing_support::StartedGame;
using testing_support::targetsOf;

using Moves = StartedGame;

// Square 1 has just two targets, so both possible first moves are played, each in a new game.
TEST(FirstMove, LeavesSquareOneVisitedAndNoLongerClickable) {
    for (int first : {13, 22}) {
        Game game;
        EXPECT_TRUE(game.play({1, first}).empty());
        const engine::Tour& tour = game.tour;
        EXPECT_EQ(tour.moveCount(), 2) << first;
        EXPECT_EQ(tour.knightSquare(), first);
        EXPECT_EQ(tour.square(first).moveNumber, 2);
        EXPECT_EQ(tour.square(1).moveNumber, 1);
        EXPECT_FALSE(tour.square(1).clickable) << first;
        EXPECT_EQ(game.squaresShowing(Picture::SolidKnight), std::vector<int>{first});
        EXPECT_EQ(game.squaresShowing(Picture::None),
                  std::vector<int>{1});  // visited, wooden board
        // For 22, the targets 1, 3, 14, 34, 41 and 43 lose 1 and gain 22, since the knight's own
        // square stays clickable.
        std::vector<int> clickable = targetsOf(first);
        clickable.erase(clickable.begin());  // square 1, the lowest
        clickable.push_back(first);
        std::sort(clickable.begin(), clickable.end());
        EXPECT_EQ(game.clickableSquares(), clickable) << first;
    }
}

TEST(Move, MarksVisitedTargetsAndOffersTheOthersWithTheirPictureUnchanged) {
    Game game;
    // Chosen before the first click, so that every visited mark in this game is a cross.
    game.tour.usePictures({.visited = Picture::Cross});
    // 22's targets: 1 and 34 visited, 3, 14, 41 and 43 not.
    game.play({1, 13, 34, 22});
    // 13 is no target of 22: its cross dates from the move to 34 and has stayed.
    EXPECT_EQ(game.squaresShowing(Picture::Cross), (std::vector<int>{1, 13, 34}));
    EXPECT_EQ(game.squaresShowing(Picture::SolidKnight), std::vector<int>{22});
    // 100 squares less three crosses and the knight: the offered squares still look like wood.
    EXPECT_EQ(game.squaresShowing(Picture::WoodBoard).size(), 96u);
    EXPECT_EQ(game.clickableSquares(), (std::vector<int>{3, 14, 22, 41, 43}));
    EXPECT_EQ(game.tour.square(22).moveNumber, 4);
}

TEST_F(Moves, ClickingTheKnightsSquareAgainOnlyRedrawsTheKnight) {
    play({1, 13, 34});
    // Taken before the knight's picture is changed, so that square 34 is the one difference
    // allowed after the click.
    testing_support::BoardLook expected = lookOf(tour);
    tour.usePictures({.knight = Picture::HollowKnight});
    EXPECT_FALSE(tour.click(34).tourCompleted);
    // Squares count from 1, the entries of the look from 0.
    std::get<Picture>(expected.squares[34 - 1]) = Picture::HollowKnight;
    EXPECT_EQ(differences(lookOf(tour), expected), "");
    tour.click(34);
    EXPECT_EQ(differences(lookOf(tour), expected), "");
}

TEST_F(Moves, ADeadEndOffersNothingAndSaysNothing) {
    // Square 10 is entered from 18 after its other target 29 was visited.
    EXPECT_TRUE(play({1, 13, 5, 17, 29, 37, 18, 10, 10}).empty());
    // Nine clicks but eight moves: the last one repeats 10, where the knight already stands.
    EXPECT_EQ(tour.moveCount(), 8);
    EXPECT_EQ(tour.knightSquare(), 10);
    // Both targets of 10 are visited, which leaves only the knight's own square to click.
    EXPECT_EQ(clickableSquares(), std::vector<int>{10});
    EXPECT_EQ(tour.square(18).picture, Picture::None);
    EXPECT_EQ(tour.square(29).picture, Picture::None);
}
