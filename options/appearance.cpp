/*
 * Turns the player's choices into the pictures the tour hands out and the colour its squares wear,
 * keeping no state of its own.
 */
#include "appearance.h"

#include <array>
#include <stdexcept>

namespace options {

engine::TourPictures picturesFor(const Appearance& appearance) {
    const bool wooden = appearance.format == BoardFormat::Wooden;
    return {
        .unvisited = wooden ? engine::Picture::WoodBoard : engine::Picture::None,
        .knight = appearance.knight == Knight::Solid ? engine::Picture::SolidKnight
                                                     : engine::Picture::HollowKnight,
        .visited = wooden ? engine::Picture::None : engine::Picture::Cross,
    };
}

SystemColour squareColourFor(const Appearance& appearance) {
    // While no colour is chosen, k counts as 1, so the squares start with the tooltip background.
    return squareColour(appearance.colour.value_or(1));
}

SystemColour squareColour(int k) {
    static constexpr std::array<SystemColour, squareColourCount> colours{
        SystemColour::TooltipBackground,    // "Цвет 1"
        SystemColour::InactiveCaptionText,  // "Цвет 2"
        SystemColour::DesktopBackground,    // "Цвет 3"
        SystemColour::ButtonFace,           // "Цвет 4"
        SystemColour::HighlightedText,      // "Цвет 5"
        SystemColour::Highlight,            // "Цвет 6"
    };
    // Has to come before the subtraction below, which would turn k = 0 into a huge index.
    if (k < 1 || k > squareColourCount) {
        throw std::out_of_range("square colour outside 1...6");
    }
    // The menu counts from 1, the table from 0: k = 6 reads colours[5], Highlight.
    return colours[static_cast<std::size_t>(k - 1)];
}

}  // namespace options
