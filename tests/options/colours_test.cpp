/*
 * Checks which system colour the squares get and what the six colour items show as colours and
 * board formats are chosen. The fixture tests each drive a fresh game, then read two results from
 * the same appearance: the colour of the squares, and a menu string with one character per item,
 * where x is checked, - is unchecked but can be chosen, and d is disabled. The last test needs no
 * game and works on a bare appearance.
 */
#include <gtest/gtest.h>

#include "options/option_items.h"
#include "tests/options/game_fixture.h"

using options::BoardFormat;
using options::SystemColour;
using testing_support::colourMenu;
using testing_support::differences;
using testing_support::lookOf;
using testing_support::StartedChoosingGame;

using Colours = StartedChoosingGame;

TEST_F(Colours, TheGameStartsInColourOneWithNoColourChecked) {
    EXPECT_EQ(options::squareColourFor(appearance), SystemColour::TooltipBackground);
    EXPECT_EQ(colourMenu(appearance), "------");
}

TEST_F(Colours, EachColourRecoloursTheSquaresAndIsTheOnlyOneChecked) {
    const SystemColour expected[] = {
        SystemColour::TooltipBackground, SystemColour::InactiveCaptionText,
        SystemColour::DesktopBackground, SystemColour::ButtonFace,
        SystemColour::HighlightedText,   SystemColour::Highlight,
    };
    const char* menus[] = {"x-----", "-x----", "--x---", "---x--", "----x-", "-----x"};
    // Counting down makes the first choice, 6, differ from the colour the game starts in, and
    // makes colour one a real change from colour two.
    for (int k = 6; k >= 1; --k) {
        const auto i = static_cast<std::size_t>(k - 1);
        game.chooseColour(k);
        EXPECT_EQ(options::squareColourFor(appearance), expected[i]) << "Цвет " << k;
        EXPECT_EQ(options::squareColour(k), expected[i]) << "Цвет " << k;
        EXPECT_EQ(colourMenu(appearance), menus[i]);
    }
}

TEST_F(Colours, AColourMidTourLeavesTheTourAloneAndOutlastsNewGames) {
    play({1, 13, 34});
    const auto before = lookOf(tour);
    game.chooseColour(5);
    EXPECT_EQ(differences(lookOf(tour), before), "");
    game.newGame();
    EXPECT_EQ(options::squareColourFor(appearance), SystemColour::HighlightedText);
    EXPECT_EQ(colourMenu(appearance), "----x-");
}

TEST_F(Colours, ThePlainBoardFixesColourOneUntilTheWoodenBoardComesBack) {
    game.chooseColour(4);
    game.chooseFormat(BoardFormat::Plain);
    EXPECT_EQ(options::squareColourFor(appearance), SystemColour::TooltipBackground);
    EXPECT_EQ(colourMenu(appearance), "xddddd");
    game.chooseColour(2);  // its item is disabled
    EXPECT_EQ(options::squareColourFor(appearance), SystemColour::TooltipBackground);
    EXPECT_EQ(colourMenu(appearance), "xddddd");

    game.chooseFormat(BoardFormat::Wooden);
    // Colour 4 is not restored. The format change left colour one chosen, so its item is checked,
    // unlike the "------" of a fresh game.
    EXPECT_EQ(colourMenu(appearance), "x-----");
    game.chooseColour(2);
    EXPECT_EQ(options::squareColourFor(appearance), SystemColour::InactiveCaptionText);
    EXPECT_EQ(colourMenu(appearance), "-x----");
}

TEST(ColourNumbers, OutsideTheMenuThrow) {
    options::Appearance appearance;
    // 0 and 7 are the nearest numbers outside the valid range of 1 to 6.
    for (int k : {0, 7}) {
        EXPECT_THROW(options::squareColour(k), std::out_of_range) << k;
        EXPECT_THROW(options::colourItem(appearance, k), std::out_of_range) << k;
        EXPECT_THROW(options::chooseColour(appearance, k), std::out_of_range) << k;
    }
}
