#pragma once

#include "appearance.h"

namespace options {

// How an option item of the menus shows: the current choice is checked and
// cannot be clicked, so only a different choice can be made.
struct ItemState {
    bool checked = false;
    bool enabled = true;

    friend bool operator==(const ItemState&, const ItemState&) = default;
};

ItemState formatItem(const Appearance& appearance, BoardFormat format);
ItemState knightItem(const Appearance& appearance, Knight knight);

// "Цвет k", k = 1...6: on the plain board every colour item is disabled.
// Throws std::out_of_range for another k.
ItemState colourItem(const Appearance& appearance, int k);

}  // namespace options
