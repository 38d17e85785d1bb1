#include "button_pictures.h"

#include <QBitmap>
#include <QIcon>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "system_colours.h"

namespace ui {
namespace {

QPixmap withKeyColourCut(const QPixmap& source) {
    QPixmap keyed = source;
    // Unpremultiplied, so that each pixel holds its colour as drawn.
    const QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    // Stays false when no pixel matches, and the picture is then returned without a new mask.
    bool hasKey = false;
    for (int y = 0; y < image.height() && !hasKey; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        hasKey = std::any_of(line, line + image.width(), [](QRgb pixel) {
            // Alpha is ignored: keyColour is 0xffc0c0c0, and a pixel 0x80c0c0c0 matches it too.
            return (pixel & 0xFFFFFFu) == (keyColour & 0xFFFFFFu);
        });
    }
    if (hasKey) {
        keyed.setMask(source.createMaskFromColor(QColor::fromRgb(keyColour), Qt::MaskInColor));
    }
    return keyed;
}

// How a disabled picture is greyed. The style washes it out toward a ground
// colour; given the scheme's dark window, as it takes by itself, the dark
// wood and the dark grey it became were all but alike. So the ground is the
// scheme's light colour: its disabled window colour in a light scheme, its
// text in a dark one. On a dark back colour in a dark scheme, whose disabled
// captions may be dark too, it is lightened a step further, away from both.
struct Greying {
    QColor ground;
    int lightenedPercent = 0;
};

Greying greyingFor(const QPalette& palette, const QColor& backColour) {
    if (!isDarkScheme(palette)) {
        return {palette.color(QPalette::Disabled, QPalette::Window)};
    }
    constexpr int lightenedOnDark = 12;
    return {palette.color(QPalette::Active, QPalette::WindowText),
            backColour.lightnessF() < 0.5 ? lightenedOnDark : 0};
}

QPixmap greyed(const QPixmap& picture, const QStyle& style, const QPalette& palette,
               const Greying& greying) {
    QStyleOption option;
    option.palette = palette;
    option.palette.setColor(QPalette::Disabled, QPalette::Window, greying.ground);
    QPixmap look = style.generatedIconPixmap(QIcon::Disabled, picture, &option);
    if (greying.lightenedPercent > 0) {
        QPainter painter(&look);
        // Over the picture's own pixels only: what the key colour cut out stays so.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.setOpacity(greying.lightenedPercent / 100.0);
        painter.fillRect(look.rect(), greying.ground);
    }
    return look;
}

}  // namespace

QPixmap buttonPixmap(const QPixmap& source, bool enabled, const QStyle& style,
                     const QPalette& palette, const QColor& backColour) {
    if (source.isNull()) {
        return {};
    }
    // The greyed look is made from the scheme's colours, so a new colour
    // scheme makes it anew.
    const Greying greying = enabled ? Greying{} : greyingFor(palette, backColour);
    const QString key = QLatin1String("kt-face-") + QString::number(source.cacheKey(), 36) + u'-' +
                        QString::number(enabled ? QRgb{0} : greying.ground.rgba(), 36) + u'-' +
                        QString::number(greying.lightenedPercent);
    QPixmap look;
    if (QPixmapCache::find(key, &look)) {
        return look;
    }
    look = withKeyColourCut(source);
    if (!enabled) {
        look = greyed(look, style, palette, greying);
    }
    QPixmapCache::insert(key, look);
    return look;
}

}  // namespace ui
