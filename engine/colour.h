#pragma once

#include <cstdint>

namespace engine {

// A colour with the top bit set names one of the desktop's system colours by
// its index in the low byte; it is looked up whenever it is drawn.
using Colour = std::uint32_t;

constexpr Colour systemColourFlag = 0x80000000u;

constexpr Colour systemColour(std::uint8_t index) {
    return systemColourFlag | index;
}
constexpr bool isSystemColour(Colour c) {
    return (c & systemColourFlag) != 0;
}
constexpr std::uint8_t systemColourIndex(Colour c) {
    return static_cast<std::uint8_t>(c & 0xFFu);
}

namespace sys {
constexpr Colour desktopBackground = systemColour(1);     // 0x80000001
constexpr Colour menuBackground = systemColour(4);        // 0x80000004
constexpr Colour windowText = systemColour(8);            // 0x80000008
constexpr Colour activeBorder = systemColour(10);         // 0x8000000A
constexpr Colour inactiveBorder = systemColour(11);       // 0x8000000B
constexpr Colour highlight = systemColour(13);            // 0x8000000D
constexpr Colour highlightText = systemColour(14);        // 0x8000000E
constexpr Colour buttonFace = systemColour(15);           // 0x8000000F
constexpr Colour inactiveCaptionText = systemColour(19);  // 0x80000013
constexpr Colour buttonLight = systemColour(22);          // 0x80000016
constexpr Colour tooltipBackground = systemColour(24);    // 0x80000018
}  // namespace sys

}  // namespace engine
