// The board's wood, the crossed-out mark and the Reset button's sky.

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "noise.h"
#include "pictures.h"
#include "wood.h"

QImage drawWoodBoard(int scale) {
    return drawWood(QSize(45, 68), scale, 101);
}

namespace {

constexpr QSize crossSize(28, 25);

// One pencil pass from `from` to `to`: a slight bow and a shaky hand.
void pencilStroke(QPainter& painter, Dice& dice, QPointF from, QPointF to) {
    auto shake = [&] { return QPointF(dice.between(-0.6, 0.6), dice.between(-0.6, 0.6)); };
    const QPointF a = from + shake();
    const QPointF b = to + shake();
    const QPointF middle =
        (a + b) / 2.0 + QPointF(dice.between(-0.8, 0.8), dice.between(-0.8, 0.8));
    QPainterPath line(a);
    line.quadTo(middle, b);
    const int darkness = static_cast<int>(dice.between(150.0, 235.0));
    painter.strokePath(
        line, QPen(QColor(0, 0, 0, darkness), dice.between(0.8, 1.3), Qt::SolidLine, Qt::RoundCap));
}

// The graphite of both diagonals as coverage (alpha) on a transparent layer.
QImage graphiteLayer(int scale) {
    QImage layer(crossSize * scale, QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    Dice dice(5);
    const double w = crossSize.width();
    const double h = crossSize.height();
    for (int pass = 0; pass < 3; ++pass) {
        pencilStroke(painter, dice, {0.8, 0.8}, {w - 0.8, h - 0.8});
        pencilStroke(painter, dice, {w - 0.8, 0.8}, {0.8, h - 0.8});
    }
    return layer;
}

}  // namespace

QImage drawCross(int scale) {
    const QImage graphite = graphiteLayer(scale);
    const ValueNoise paperGrain(17);
    QImage image(crossSize * scale, QImage::Format_RGB32);
    shadePixels(image, scale, [&](double x, double y) {
        const QRgb g = graphite.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
        // Graphite catches only on the paper's raised grain, so strokes mottle.
        const double catches = 0.72 + 0.28 * paperGrain.at(x * 1.7, y * 1.7);
        const double grey = 255.0 * (1.0 - qAlpha(g) / 255.0 * catches);
        return rgbFrom(grey, grey, grey);
    });
    return image;
}

QImage drawReset(int scale) {
    const ValueNoise clouds(23);
    QImage image(QSize(80, 33) * scale, QImage::Format_RGB32);
    shadePixels(image, scale, [&](double x, double y) {
        const double across = std::pow(x / 80.0, 1.25);
        // Sky from nearly white at the left to a medium blue at the right.
        double r = std::lerp(236.0, 70.0, across);
        double g = std::lerp(243.0, 124.0, across);
        double b = std::lerp(250.0, 196.0, across);
        // Soft cloudy light, strongest at the left, and a brighter top edge.
        const double cloud = smoothStep(0.45, 0.8, clouds.fractal(x / 14.0, y / 9.0, 4));
        const double light = cloud * std::pow(1.0 - x / 80.0, 1.5) * 0.9 + 0.12 * (1.0 - y / 33.0);
        r += (255.0 - r) * clamp01(light);
        g += (255.0 - g) * clamp01(light);
        b += (255.0 - b) * clamp01(light);
        return rgbFrom(r, g, b);
    });
    return image;
}
