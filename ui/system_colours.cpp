/*
 * Maps desktop colours to the given palette's Active group or to two fixed colours, and compares
 * lightness within that same group; no palette result is kept between calls.
 */
#include "system_colours.h"

namespace ui {

QColor colourOf(options::SystemColour colour, const QPalette& palette) {
    using options::SystemColour;
    // Reading the Active group keeps a colour the same while its window is inactive or disabled.
    const auto role = [&palette](QPalette::ColorRole r) {
        return palette.color(QPalette::Active, r);
    };
    // The desktop, window borders and inactive captions have no palette role
    // here; they keep the classic values.
    static const QColor classicDesktop{58, 110, 165};
    static const QColor classicBorder{212, 208, 200};
    switch (colour) {
        case SystemColour::DesktopBackground:
            return classicDesktop;
        case SystemColour::ActiveBorder:
        case SystemColour::InactiveBorder:
        case SystemColour::InactiveCaptionText:
            return classicBorder;
        case SystemColour::MenuBackground:
            return role(QPalette::Window);
        case SystemColour::WindowText:
            return role(QPalette::WindowText);
        case SystemColour::Highlight:
            return role(QPalette::Highlight);
        case SystemColour::HighlightedText:
            return role(QPalette::HighlightedText);
        case SystemColour::ButtonFace:
            return role(QPalette::Button);
        case SystemColour::ButtonLight:
            return role(QPalette::Midlight);
        case SystemColour::TooltipBackground:
            return role(QPalette::ToolTipBase);
    }
    // A value matching no case above ends here, so the function still returns a colour.
    return role(QPalette::Window);
}

bool isDarkScheme(const QPalette& palette) {
    // Strictly lighter: white text (1.0) on black (0.0) is dark, while equal lightness counts as
    // light.
    return palette.color(QPalette::Active, QPalette::WindowText).lightnessF() >
           palette.color(QPalette::Active, QPalette::Window).lightnessF();
}

}  // namespace ui
