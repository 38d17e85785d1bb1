#include "board_formats.h"

#include "colours.h"

namespace options {
namespace {

// "Цвет 1" stays checked and disabled; the others follow the format.
void setColourItemsForFormat(engine::Board& board, bool othersEnabled) {
    bool first = true;
    for (engine::OptionItem* item : colourItems(board)) {
        item->checked = first;
        item->enabled = first ? false : othersEnabled;
        first = false;
    }
}

}  // namespace

// Each holder is read before it is overwritten, so no picture is lost.
void clickFormat2(engine::Board& board) {
    if (!board.m1m3m2.enabled) {
        return;
    }
    board.d7.picture = board.d1.picture;
    board.d1.picture = board.d3.picture;
    board.d3.picture = board.d6.picture;
    board.com3(board.d1);
    engine::Board::rtr(board.m1m3m2, board.m1m3m1);
    cvet(board, engine::sys::tooltipBackground);
    setColourItemsForFormat(board, false);
}

void clickFormat1(engine::Board& board) {
    if (!board.m1m3m1.enabled) {
        return;
    }
    board.d3.picture = board.d1.picture;
    board.d1.picture = board.d7.picture;
    board.com3(board.d1);
    engine::Board::rtr(board.m1m3m1, board.m1m3m2);
    setColourItemsForFormat(board, true);
}

}  // namespace options
