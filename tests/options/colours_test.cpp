#include <gtest/gtest.h>

#include "board_fixture.h"
#include "options/board_formats.h"
#include "options/colours.h"

using testing_support::enabledSquares;
using testing_support::StartedBoard;

using Colours = StartedBoard;

namespace {

// "x" checked and disabled, "-" unchecked and enabled, "d" unchecked and disabled.
std::string colourMenu(engine::Board& board) {
    std::string s;
    for (const engine::OptionItem* item : options::colourItems(board)) {
        s += item->checked ? (item->enabled ? '?' : 'x') : (item->enabled ? '-' : 'd');
    }
    return s;
}

void expectAllSquaresColoured(const engine::Board& board, engine::Colour colour) {
    for (int n = 1; n <= engine::squareCount; ++n) {
        ASSERT_EQ(board.a(n).backColour, colour) << "a" << n;
    }
}

}  // namespace

TEST_F(Colours, EachItemRecoloursEverySquareAndShowsTheChoice) {
    const engine::Colour expected[] = {0x80000018, 0x80000013, 0x80000001,
                                       0x8000000F, 0x8000000E, 0x8000000D};
    const char* menus[] = {"x-----", "-x----", "--x---", "---x--", "----x-", "-----x"};
    EXPECT_EQ(colourMenu(board), "------");
    for (int k = 6; k >= 1; --k) {
        options::clickColour(board, k);
        expectAllSquaresColoured(board, expected[k - 1]);
        EXPECT_EQ(colourMenu(board), menus[k - 1]) << k;
    }
}

TEST_F(Colours, ChosenItemTakesNoSecondClick) {
    options::clickColour(board, 3);
    for (int n = 1; n <= engine::squareCount; ++n) {
        board.a(n).backColour = 0;  // a second click would put the colour back
    }
    options::clickColour(board, 3);
    expectAllSquaresColoured(board, 0);
}

TEST_F(Colours, ColourInTheMiddleOfATourLeavesTheTourAlone) {
    play({1, 13, 34});
    const auto enabledBefore = enabledSquares(board);
    options::clickColour(board, 5);
    expectAllSquaresColoured(board, 0x8000000E);
    EXPECT_EQ(enabledSquares(board), enabledBefore);
    EXPECT_EQ(board.moveCount.value(), 3);
    EXPECT_EQ(board.a(34).picture, engine::Picture::Knight1);

    board.clickReset();  // a new game keeps the colour
    expectAllSquaresColoured(board, 0x8000000E);
}

TEST_F(Colours, FormatsForceColourOneAndLockTheItems) {
    options::clickColour(board, 4);
    options::clickFormat2(board);
    expectAllSquaresColoured(board, 0x80000018);
    EXPECT_EQ(colourMenu(board), "xddddd");
    options::clickColour(board, 2);  // disabled in format 2
    expectAllSquaresColoured(board, 0x80000018);

    options::clickFormat1(board);
    expectAllSquaresColoured(board, 0x80000018);
    EXPECT_EQ(colourMenu(board), "x-----");
    options::clickColour(board, 2);
    EXPECT_EQ(colourMenu(board), "-x----");
}
