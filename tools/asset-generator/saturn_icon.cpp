// The program icon: Saturn at a slant on a black tile with rounded corners.

#include <algorithm>

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "pictures.h"

namespace {

// The design is laid out on a 48-unit grid and scaled to each size.
constexpr double grid = 48.0;
const QPointF centre(24.0, 24.0);
constexpr double globeRadius = 12.5;
constexpr double ringRadiusLong = 21.5;
constexpr double ringRadiusShort = 4.0;
constexpr double ringTilt = 56.0;  // degrees: steep, from upper left to lower right

QPainterPath globeOutline() {
    QPainterPath globe;
    globe.addEllipse(centre, globeRadius, globeRadius);
    return globe;
}

void drawTile(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(0.0, 0.0, grid, grid), 10.0, 10.0);
}

void drawGlobe(QPainter& painter) {
    QRadialGradient sunlit(centre + QPointF(-4.5, -5.0), globeRadius * 1.35);
    sunlit.setColorAt(0.0, QColor(255, 222, 140));
    sunlit.setColorAt(0.5, QColor(238, 162, 56));
    sunlit.setColorAt(1.0, QColor(150, 80, 18));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sunlit);
    painter.drawPath(globeOutline());
    // Faint cloud bands along the planet's equator lines.
    painter.save();
    painter.setClipPath(globeOutline());
    const struct {
        double top;
        double height;
        QColor colour;
    } bands[] = {{15.0, 2.0, QColor(120, 60, 10, 45)},
                 {20.5, 2.5, QColor(255, 235, 190, 45)},
                 {26.0, 2.0, QColor(120, 60, 10, 50)},
                 {31.0, 2.5, QColor(110, 55, 10, 45)}};
    for (const auto& band : bands) {
        painter.fillRect(QRectF(0.0, band.top, grid, band.height), band.colour);
    }
    painter.restore();
}

// The ring in its own frame: centred at the origin, its long axis along x.
QPainterPath ringArc(double fromDegrees, double spanDegrees) {
    const QRectF bounds(-ringRadiusLong, -ringRadiusShort, 2 * ringRadiusLong, 2 * ringRadiusShort);
    QPainterPath arc;
    arc.arcMoveTo(bounds, fromDegrees);
    arc.arcTo(bounds, fromDegrees, spanDegrees);
    return arc;
}

QTransform ringPlacement() {
    QTransform place;
    place.translate(centre.x(), centre.y());
    place.rotate(ringTilt);
    return place;
}

}  // namespace

QImage drawSaturnIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / grid, size / grid);
    // Thin lines stay at least about a pixel wide at the smallest size.
    const double line = std::max(1.5, 0.95 * grid / size);

    drawTile(painter);
    const QPainterPath ring = ringPlacement().map(ringArc(0.0, 360.0));
    painter.strokePath(ring, QPen(QColor(236, 226, 200), line));
    drawGlobe(painter);
    // Where the ring passes in front of the globe it shows as a dark line.
    painter.setClipPath(globeOutline());
    painter.strokePath(ringPlacement().map(ringArc(180.0, 180.0)),
                       QPen(QColor(70, 38, 12), line * 0.9));
    painter.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}
