#include <gtest/gtest.h>

#include "board_fixture.h"
#include "options/board_formats.h"

using engine::Picture;
using testing_support::enabledSquares;
using testing_support::StartedBoard;

namespace {

struct Holders {
    Picture d1, d2, d3, d4, d5, d6, d7;
    bool operator==(const Holders&) const = default;
};

Holders holdersOf(const engine::Board& b) {
    return {b.d1.picture, b.d2.picture, b.d3.picture, b.d4.picture,
            b.d5.picture, b.d6.picture, b.d7.picture};
}

void PrintTo(const Holders& h, std::ostream* os) {
    for (Picture p : {h.d1, h.d2, h.d3, h.d4, h.d5, h.d6, h.d7}) {
        *os << static_cast<int>(p) << ' ';
    }
}

constexpr Holders inFormat1{Picture::WoodBoard, Picture::Knight1, Picture::None,
                            Picture::Knight1,   Picture::Knight2, Picture::Cross,
                            Picture::WoodBoard};
constexpr Holders inFormat2{Picture::None,    Picture::Knight1, Picture::Cross,    Picture::Knight1,
                            Picture::Knight2, Picture::Cross,   Picture::WoodBoard};

}  // namespace

using BoardFormats = StartedBoard;

TEST_F(BoardFormats, HoldersAlternateBetweenTheTwoStatesForAnyNumberOfSwitches) {
    EXPECT_EQ(holdersOf(board), inFormat1);
    for (int switches = 1; switches <= 9; ++switches) {
        const bool toFormat2 = switches % 2 == 1;
        if (toFormat2) {
            options::clickFormat2(board);
        } else {
            options::clickFormat1(board);
        }
        EXPECT_EQ(holdersOf(board), toFormat2 ? inFormat2 : inFormat1) << switches;
        EXPECT_EQ(board.m1m3m1.checked, !toFormat2);
        EXPECT_EQ(board.m1m3m1.enabled, toFormat2);
        EXPECT_EQ(board.m1m3m2.checked, toFormat2);
        EXPECT_EQ(board.m1m3m2.enabled, !toFormat2);
    }
}

TEST_F(BoardFormats, ChosenFormatTakesNoSecondClick) {
    options::clickFormat2(board);
    options::clickFormat2(board);  // would save the empty board picture over the wood
    EXPECT_EQ(holdersOf(board), inFormat2);
    options::clickFormat1(board);
    options::clickFormat1(board);
    EXPECT_EQ(holdersOf(board), inFormat1);
}

TEST_F(BoardFormats, FormatChangeInTheMiddleOfATourEndsIt) {
    play({1, 13, 34, 22});
    options::clickFormat2(board);
    EXPECT_EQ(board.moveCount.value(), 1);
    EXPECT_EQ(enabledSquares(board), std::vector<int>{1});
    EXPECT_EQ(board.a(1).picture, Picture::Knight1);
    for (int n = 2; n <= engine::squareCount; ++n) {
        EXPECT_EQ(board.a(n).caption, "0") << n;
        EXPECT_EQ(board.a(n).picture, Picture::None) << n;
        EXPECT_EQ(board.a(n).backColour, 0x80000018u) << n;
    }
    // Visited squares next to the knight are crossed out from now on.
    play({1, 13, 34});
    EXPECT_EQ(board.a(13).picture, Picture::Cross);
    EXPECT_EQ(board.a(1).picture, Picture::Cross);

    options::clickFormat1(board);
    play({1, 13, 34});
    EXPECT_EQ(board.a(13).picture, Picture::None);
    EXPECT_EQ(board.a(57).picture, Picture::WoodBoard);
}

TEST_F(BoardFormats, KeepTheKnightPictureChosen) {
    board.d2.picture = Picture::Knight2;
    options::clickFormat2(board);
    EXPECT_EQ(board.a(1).picture, Picture::Knight2);
    EXPECT_EQ(board.d2.picture, Picture::Knight2);
}
