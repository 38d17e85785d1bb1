#pragma once

#include <array>

#include "engine/board.h"

namespace options {

constexpr int colourItemCount = 6;

// The back colour that "Цвет k" gives the squares, k = 1...6.
constexpr std::array<engine::Colour, colourItemCount> colourValues{
    engine::sys::tooltipBackground,    // "Цвет 1"
    engine::sys::inactiveCaptionText,  // "Цвет 2"
    engine::sys::desktopBackground,    // "Цвет 3"
    engine::sys::buttonFace,           // "Цвет 4"
    engine::sys::highlightText,        // "Цвет 5"
    engine::sys::highlight,            // "Цвет 6"
};

// The items "Цвет 1"..."Цвет 6" (m1m1m1...m1m1m6), in menu order.
std::array<engine::OptionItem*, colourItemCount> colourItems(engine::Board& board);

// Give every square the back colour.
void cvet(engine::Board& board, engine::Colour colour);

// Offer every colour item, then check and disable the chosen one.
void rtr2(engine::Board& board, engine::OptionItem& item);

// The click of "Цвет k". A disabled item takes no clicks.
void clickColour(engine::Board& board, int k);

}  // namespace options
