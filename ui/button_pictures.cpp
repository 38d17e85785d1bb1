/*
 * Builds the pixmap a button paints, looking it up in QPixmapCache first. On a miss the key colour
 * is cut out, a disabled button's picture is then greyed by the style, and the result is stored
 * for the next paint.
 */
#include "button_pictures.h"

#include <QBitmap>
#include <QIcon>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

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

}  // namespace

QPixmap buttonPixmap(const QPixmap& source, bool enabled, const QStyle& style,
                     const QPalette& palette) {
    if (source.isNull()) {
        return {};
    }
    // The greyed look is tinted with the disabled window colour, so a new
    // colour scheme makes it anew.
    const QRgb tint =
        enabled ? QRgb{0} : palette.color(QPalette::Disabled, QPalette::Window).rgba();
    // Enabled looks use tint 0; an opaque disabled colour has alpha 0xff, so their keys differ.
    const QString key = QLatin1String("kt-face-") + QString::number(source.cacheKey(), 36) + u'-' +
                        QString::number(tint, 36);
    QPixmap look;
    if (QPixmapCache::find(key, &look)) {
        return look;
    }
    look = withKeyColourCut(source);
    if (!enabled) {
        QStyleOption option;
        option.palette = palette;
        look = style.generatedIconPixmap(QIcon::Disabled, look, &option);
    }
    QPixmapCache::insert(key, look);
    return look;
}

}  // namespace ui
