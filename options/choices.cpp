#include "choices.h"

#include "option_items.h"

namespace options {

void chooseFormat(Appearance& appearance, engine::Tour& tour, BoardFormat format) {
    if (!formatItem(appearance, format).enabled) {
        return;
    }
    appearance.format = format;
    if (format == BoardFormat::Plain) {
        appearance.colour = 1;
    }
    tour.usePictures(picturesFor(appearance));
    tour.newGame();
}

void chooseKnight(Appearance& appearance, engine::Tour& tour, Knight knight) {
    if (!knightItem(appearance, knight).enabled) {
        return;
    }
    appearance.knight = knight;
    tour.usePictures(picturesFor(appearance));
}

void chooseColour(Appearance& appearance, int k) {
    if (!colourItem(appearance, k).enabled) {
        return;
    }
    appearance.colour = k;
}

}  // namespace options
