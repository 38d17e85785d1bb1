/*
 * Copies the picture of d4 or d5 into d2 and hands the clicked item and its sibling to
 * engine::Board::rtr; a disabled item leaves the board as it was.
 */
#include "knight_pictures.h"

namespace options {
namespace {

void chooseKnight(engine::Board& board, const engine::Holder& picture, engine::OptionItem& item,
                  engine::OptionItem& sibling) {
    if (!item.enabled) {
        return;
    }
    board.d2.picture = picture.picture;
    engine::Board::rtr(item, sibling);
}

}  // namespace

void clickKnight1(engine::Board& board) {
    chooseKnight(board, board.d4, board.m1m2m1, board.m1m2m2);
}

void clickKnight2(engine::Board& board) {
    chooseKnight(board, board.d5, board.m1m2m2, board.m1m2m1);
}

}  // namespace options
