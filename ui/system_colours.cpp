#include "system_colours.h"

namespace ui {
namespace {

// Window borders and inactive captions have no palette role on this desktop;
// these are the classic values.
const QColor classicDesktop{58, 110, 165};
const QColor classicBorder{212, 208, 200};

QColor systemColour(std::uint8_t index, const QPalette& p) {
    switch (index) {
        case 1:
            return classicDesktop;
        case 4:
            return p.color(QPalette::Active, QPalette::Window);
        case 8:
            return p.color(QPalette::Active, QPalette::WindowText);
        case 10:
        case 11:
        case 19:
            return classicBorder;
        case 13:
            return p.color(QPalette::Active, QPalette::Highlight);
        case 14:
            return p.color(QPalette::Active, QPalette::HighlightedText);
        case 15:
            return p.color(QPalette::Active, QPalette::Button);
        case 22:
            return p.color(QPalette::Active, QPalette::Midlight);
        case 24:
            return p.color(QPalette::Active, QPalette::ToolTipBase);
        default:
            return p.color(QPalette::Active, QPalette::Window);
    }
}

}  // namespace

QColor toQColor(engine::Colour colour, const QPalette& palette) {
    if (engine::isSystemColour(colour)) {
        return systemColour(engine::systemColourIndex(colour), palette);
    }
    return {static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
            static_cast<int>((colour >> 16) & 0xFFu)};
}

}  // namespace ui
