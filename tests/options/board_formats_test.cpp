/*
 * Checks what a change between the wooden and the plain board does to the tour, the pictures and
 * the colour menu. Each test plays some moves, chooses a format through the game object and then
 * reads the tour and appearance it acts on. A change of format starts a new game, so clicks played
 * after it begin again with square 1.
 */
#include <gtest/gtest.h>

#include <optional>

#include "options/option_items.h"
#include "tests/options/game_fixture.h"

using engine::Picture;
using options::BoardFormat;
using options::ItemState;
using testing_support::differences;
using testing_support::lookOf;
using testing_support::squaresFrom;
using testing_support::StartedChoosingGame;

using BoardFormats = StartedChoosingGame;

TEST_F(BoardFormats, ThePlainBoardMidTourStartsANewGameOnPlainSquares) {
    // These clicks bring the count to 4 and the knight to 22, so a switch that kept the tour would
    // show in the checks below.
    play({1, 13, 34, 22});
    game.chooseFormat(BoardFormat::Plain);
    EXPECT_EQ(tour.moveCount(), 1);
    EXPECT_EQ(tour.knightSquare(), 1);
    EXPECT_EQ(clickableSquares(), std::vector<int>{1});
    EXPECT_EQ(squaresShowing(Picture::SolidKnight), std::vector<int>{1});
    EXPECT_EQ(squaresShowing(Picture::None), squaresFrom(2, 100));
    for (int n = 2; n <= engine::squareCount; ++n) {
        EXPECT_EQ(tour.square(n).moveNumber, 0) << "square " << n;
    }
    EXPECT_EQ(options::squareColourFor(appearance), options::squareColour(1));
    // Colour 1 is the checked one, and the plain board disables the other five as well.
    EXPECT_EQ(testing_support::colourMenu(appearance), "xddddd");

    // Visited squares a knight's move from the knight are crossed out.
    play({1, 13, 34});
    // Both squares the knight has left show the cross, even 1, which lies three rows and three
    // columns from 34.
    EXPECT_EQ(squaresShowing(Picture::Cross), (std::vector<int>{1, 13}));
    EXPECT_EQ(squaresShowing(Picture::SolidKnight), std::vector<int>{34});
}

TEST_F(BoardFormats, TheWoodenBoardComesBackWithColourOneStillChosen) {
    // Colour 4 is chosen first so that the colour 1 found at the end must come from the plain
    // board; going back to wood does not restore 4.
    game.chooseColour(4);
    game.chooseFormat(BoardFormat::Plain);
    play({1, 13});
    game.chooseFormat(BoardFormat::Wooden);
    EXPECT_EQ(tour.moveCount(), 1);
    EXPECT_EQ(clickableSquares(), std::vector<int>{1});
    EXPECT_EQ(squaresShowing(Picture::WoodBoard), squaresFrom(2, 100));
    EXPECT_EQ(options::squareColourFor(appearance), options::squareColour(1));
    EXPECT_EQ(testing_support::colourMenu(appearance), "x-----");

    play({1, 13, 34});
    EXPECT_EQ(squaresShowing(Picture::None), (std::vector<int>{1, 13}));
    EXPECT_TRUE(squaresShowing(Picture::Cross).empty());
}

TEST_F(BoardFormats, SwitchingBackAndForthGivesTheSameBoardsEachTime) {
    const std::vector<int> probe{1, 13, 34, 22};
    play(probe);
    // Taken before any switch, this is the measure for switches 2, 4, 6 and 8.
    const auto wooden = lookOf(tour);
    std::optional<testing_support::BoardLook> plain;
    for (int switches = 1; switches <= 8; ++switches) {
        const bool toPlain = switches % 2 == 1;
        game.chooseFormat(toPlain ? BoardFormat::Plain : BoardFormat::Wooden);
        EXPECT_EQ(options::formatItem(appearance, BoardFormat::Wooden),
                  (ItemState{.checked = !toPlain, .enabled = toPlain}))
            << switches;
        EXPECT_EQ(options::formatItem(appearance, BoardFormat::Plain),
                  (ItemState{.checked = toPlain, .enabled = !toPlain}))
            << switches;
        play(probe);
        // Switch 1 records the plain look, so its own comparison passes trivially; switches 3, 5
        // and 7 are the ones held against it.
        if (toPlain && !plain) {
            plain = lookOf(tour);
        }
        EXPECT_EQ(differences(lookOf(tour), toPlain ? *plain : wooden), "") << switches;
    }
}
