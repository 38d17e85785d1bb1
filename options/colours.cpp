/*
 * Paints the squares of an engine::Board and keeps the colour items in step: after an accepted
 * click the chosen item is the one checked and disabled.
 */
#include "colours.h"

#include <stdexcept>

namespace options {

std::array<engine::OptionItem*, colourItemCount> colourItems(engine::Board& board) {
    return {&board.m1m1m1, &board.m1m1m2, &board.m1m1m3,
            &board.m1m1m4, &board.m1m1m5, &board.m1m1m6};
}

void cvet(engine::Board& board, engine::Colour colour) {
    for (int n = 1; n <= engine::squareCount; ++n) {
        board.a(n).backColour = colour;
    }
}

void rtr2(engine::Board& board, engine::OptionItem& item) {
    for (engine::OptionItem* each : colourItems(board)) {
        each->checked = false;
        each->enabled = true;
    }
    // Has to follow the loop, which has just unchecked and enabled this item along with the
    // others.
    item.checked = true;
    item.enabled = false;
}

void clickColour(engine::Board& board, int k) {
    if (k < 1 || k > colourItemCount) {
        throw std::out_of_range("colour item outside 1...6");
    }
    // k = 1 picks m1m1m1 here and colourValues[0] below.
    engine::OptionItem& item = *colourItems(board)[static_cast<std::size_t>(k - 1)];
    if (!item.enabled) {
        return;
    }
    cvet(board, colourValues[static_cast<std::size_t>(k - 1)]);
    rtr2(board, item);
}

}  // namespace options
