#pragma once

#include <cstdint>

namespace options {

// A colour of the desktop's colour scheme, named by its role. It is looked up
// whenever it is drawn, so whatever wears it follows a change of scheme.
enum class SystemColour : std::uint8_t {
    DesktopBackground,
    MenuBackground,
    WindowText,
    ActiveBorder,
    InactiveBorder,
    Highlight,
    HighlightedText,
    ButtonFace,
    InactiveCaptionText,
    ButtonLight,
    TooltipBackground,
};

}  // namespace options
