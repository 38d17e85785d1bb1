#include "button_pictures.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QIcon>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <map>
#include <tuple>

namespace ui {
namespace {

QPixmap withKeyColourCut(const QPixmap& source) {
    QPixmap keyed = source;
    // Unpremultiplied, so that each pixel holds its colour as drawn.
    const QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    bool hasKey = false;
    for (int y = 0; y < image.height() && !hasKey; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        hasKey = std::any_of(line, line + image.width(), [](QRgb pixel) {
            return (pixel & 0xFFFFFFu) == (keyColour & 0xFFFFFFu);
        });
    }
    if (hasKey) {
        keyed.setMask(source.createMaskFromColor(QColor::fromRgb(keyColour), Qt::MaskInColor));
    }
    return keyed;
}

}  // namespace

const QPixmap& buttonPixmap(Artwork artwork, bool enabled, const QStyle& style,
                            const QPalette& palette) {
    // The greyed look is tinted with the disabled window colour, so a new
    // colour scheme makes it anew.
    static std::map<std::tuple<Artwork, bool, QRgb>, QPixmap> cache;
    // Pixmaps must not outlive the application; a later one makes them anew.
    static const bool clearedWithApplication = [] {
        qAddPostRoutine([] { cache.clear(); });
        return true;
    }();
    (void)clearedWithApplication;
    const QRgb tint =
        enabled ? QRgb{0} : palette.color(QPalette::Disabled, QPalette::Window).rgba();
    const auto key = std::make_tuple(artwork, enabled, tint);
    if (auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    QPixmap look;
    const QPixmap& source = pixmapFor(artwork);
    if (!source.isNull()) {
        look = withKeyColourCut(source);
        if (!enabled) {
            QStyleOption option;
            option.palette = palette;
            look = style.generatedIconPixmap(QIcon::Disabled, look, &option);
        }
    }
    return cache.emplace(key, look).first->second;
}

}  // namespace ui
