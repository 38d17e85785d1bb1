/*
 * Changes the appearance only when the menu item for the choice is enabled, so the rules in
 * option_items.cpp decide what is accepted.
 */
#include "choices.h"

#include "option_items.h"

namespace options {

bool chooseFormat(Appearance& appearance, BoardFormat format) {
    if (!formatItem(appearance, format).enabled) {
        return false;
    }
    appearance.format = format;
    if (format == BoardFormat::Plain) {
        // Set directly, since chooseColour ignores every colour once the format is Plain.
        appearance.colour = 1;
    }
    return true;
}

bool chooseKnight(Appearance& appearance, Knight knight) {
    if (!knightItem(appearance, knight).enabled) {
        return false;
    }
    appearance.knight = knight;
    return true;
}

void chooseColour(Appearance& appearance, int k) {
    if (!colourItem(appearance, k).enabled) {
        return;
    }
    appearance.colour = k;
}

}  // namespace options
