// The board check must notice a board that strays from the model in any one
// attribute, or the random play proves nothing.

#include <gtest/gtest.h>

#include <functional>

#include "options/colours.h"
#include "options/knight_pictures.h"
#include "tests/engine/board_fixture.h"
#include "tests/random_play/invariants.h"

namespace {

using board_invariants::check;
using engine::Board;
using engine::Picture;

class BoardCheck : public testing_support::StartedBoard {
  protected:
    // a1, a13, a34, then knight 2 and colour 3, then a55: the knight stands on
    // a55 drawn with knight 2 and offers a36, a43, a47, a63, a67, a74 and a76.
    BoardCheck() {
        for (int n : {1, 13, 34}) {
            click(n);
        }
        model.clickKnight(2);
        options::clickKnight2(board);
        model.clickColour(3);
        options::clickColour(board, 3);
        click(55);
    }

    void click(int n) {
        model.clickSquare(n);
        board.clickSquare(n);
    }

    board_invariants::PlayModel model;
};

TEST_F(BoardCheck, PassesThePlayedBoardAndTheModelAgreesWithIt) {
    EXPECT_EQ(check(board, model), std::nullopt);
    EXPECT_EQ(model.offers(), (std::vector<int>{36, 43, 47, 63, 67, 74, 76}));
    EXPECT_EQ(model.knightSquarePicture(), Picture::Knight2);
}

TEST_F(BoardCheck, NamesTheFirstAttributeThatStrays) {
    struct Case {
        const char* fault;
        std::function<void(Board&)> stray;
        const char* named;
    };
    const Case cases[] = {
        {"a square out of reach offered", [](Board& b) { b.a(100).enabled = true; },
         "a100 enabled"},
        {"an offer withdrawn", [](Board& b) { b.a(74).enabled = false; }, "a74 enabled"},
        {"the start square enabled again", [](Board& b) { b.a(1).enabled = true; }, "a1 enabled"},
        {"a move renumbered", [](Board& b) { b.a(34).caption = "4"; }, "a34 caption"},
        {"an offer marked visited", [](Board& b) { b.a(36).caption = "6"; }, "a36 caption"},
        {"moveCount raised", [](Board& b) { b.moveCount.raise(); }, "moveCount"},
        {"d3 caption lost", [](Board& b) { b.d3.caption.clear(); }, "d3 caption"},
        {"the knight left on a34", [](Board& b) { b.a(34).picture = Picture::Knight1; },
         "a34 picture"},
        {"the knight drawn anew", [](Board& b) { b.a(55).picture = Picture::Knight1; },
         "a55 picture"},
        {"an offer drawn visited", [](Board& b) { b.a(36).picture = Picture::None; },
         "a36 picture"},
        {"one square not recoloured",
         [](Board& b) { b.a(50).backColour = engine::sys::tooltipBackground; }, "a50 back colour"},
        {"knight picture lost", [](Board& b) { b.d2.picture = Picture::Knight1; }, "d2 picture"},
        {"saved board picture lost", [](Board& b) { b.d7.picture = Picture::None; }, "d7 picture"},
        {"two colours checked", [](Board& b) { b.m1m1m5.checked = true; }, "colour 5 item checked"},
        {"format 2 not offered", [](Board& b) { b.m1m3m2.enabled = false; },
         "format 2 item enabled"},
    };
    for (const Case& c : cases) {
        Board strayed = board;
        c.stray(strayed);
        const auto found = check(strayed, model);
        ASSERT_TRUE(found.has_value()) << c.fault;
        EXPECT_NE(found->find(c.named), std::string::npos) << c.fault << ": " << *found;
    }
}

}  // namespace
