/*
 * Works out each menu item's state from the appearance whenever it is asked for, so no stored
 * state can fall out of step.
 */
#include "option_items.h"

#include <stdexcept>

namespace options {
namespace {

ItemState chosenIf(bool chosen) {
    return {.checked = chosen, .enabled = !chosen};
}

}  // namespace

ItemState formatItem(const Appearance& appearance, BoardFormat format) {
    return chosenIf(appearance.format == format);
}

ItemState knightItem(const Appearance& appearance, Knight knight) {
    return chosenIf(appearance.knight == knight);
}

ItemState colourItem(const Appearance& appearance, int k) {
    if (k < 1 || k > squareColourCount) {
        throw std::out_of_range("square colour outside 1...6");
    }
    // An empty optional equals no k, so until a colour is chosen none is checked.
    ItemState state = chosenIf(appearance.colour == k);
    if (appearance.format == BoardFormat::Plain) {
        state.enabled = false;
    }
    return state;
}

}  // namespace options
