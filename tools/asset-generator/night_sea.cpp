// The main window's background: a calm sea at night under a full moon that
// stands in the top-right corner, its light glittering on the water.

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QRadialGradient>

#include "noise.h"
#include "pictures.h"

namespace {

constexpr QSize seaSize(543, 485);
constexpr double horizon = 138.0;
constexpr double seaDepth = 485.0 - horizon;

// The moon's disc runs off the top and the right edge; its visible part is
// 133 pixels wide (from x = 410) and 83 pixels high.
const QPointF moonCentre(510.0, -17.0);
constexpr double moonRadius = 100.0;

double lerpTo(double from, double to, double t) {
    return from + (to - from) * t;
}

// The moon's light on the water: a path below the moon that drifts slightly
// left and widens towards the viewer.
double pathCentre(double belowHorizon) {
    return 476.0 - 0.06 * belowHorizon;
}
double pathHalfWidth(double belowHorizon) {
    return 20.0 + 0.2 * belowHorizon;
}

// The swell, 0 … 1, highest on the ripples' crests. Ripples lie in long
// horizontal lines that grow taller and longer towards the viewer.
class Swell {
  public:
    double at(double x, double belowHorizon) const {
        const double rows = std::log(1.3 + 0.02 * belowHorizon) / 0.02;
        const double along = (x - 300.0) / (6.0 + 0.12 * belowHorizon);
        const double bend = 1.2 * noise_.fractal(along * 0.15, rows * 0.15, 2);
        const double crest = 0.5 + 0.5 * std::sin(2.0 * std::numbers::pi * (rows * 0.5 + bend));
        return crest * noise_.fractal(along * 0.5 + 40.0, rows * 0.5, 2) * 1.6;
    }

  private:
    ValueNoise noise_{41};
};

// The moon's glow on the night air, strongest right at the disc.
double moonGlow(double x, double y) {
    const double fromRim =
        std::max(0.0, std::hypot(x - moonCentre.x(), y - moonCentre.y()) - moonRadius);
    return 0.55 * std::exp(-fromRim / 38.0) + 0.16 * std::exp(-fromRim / 190.0);
}

QRgb skyAt(const ValueNoise& haze, double x, double y) {
    const double down = std::pow(y / horizon, 1.8);
    const double mist = (haze.fractal(x / 90.0, y / 22.0, 4) - 0.5) * 16.0 * (0.4 + 0.6 * down);
    const double glow = moonGlow(x, y);
    return rgbFrom(lerpTo(18.0, 70.0, down) + mist + 186.0 * glow,
                   lerpTo(25.0, 80.0, down) + mist + 198.0 * glow,
                   lerpTo(42.0, 100.0, down) + mist + 216.0 * glow);
}

QRgb seaAt(const Swell& swell, double x, double y) {
    const double below = y - horizon;
    const double depth = below / seaDepth;
    // Haze reflected near the horizon, then dark water; darkest at the left.
    const double shade = lerpTo(0.30, 1.0, smoothStep(0.0, 543.0, x)) *
                         (0.10 + 0.55 * std::exp(-below / 28.0) + 0.35 * (1.0 - depth));
    const double ripple = swell.at(x, below);
    const double body = shade * (0.65 + 0.7 * ripple);
    const double lit =
        std::exp(-std::pow((x - pathCentre(below)) / (1.4 * pathHalfWidth(below)), 2.0)) *
        (0.35 + 0.65 * ripple) * (0.8 - 0.4 * depth);
    return rgbFrom(50.0 * body + 88.0 * lit, 62.0 * body + 97.0 * lit, 84.0 * body + 110.0 * lit);
}

void drawStars(QPainter& painter) {
    Dice dice(7);
    for (int i = 0; i < 20; ++i) {
        // Most stars in the left half, where the moon's glow does not drown them.
        const double x = i < 15 ? dice.between(8.0, 265.0) : dice.between(265.0, 395.0);
        const QPointF at(x, dice.between(6.0, 112.0));
        const double size = dice.between(0.55, 1.15);
        const double brightness = dice.between(0.65, 1.0);
        QRadialGradient twinkle(at, size * 2.6);
        twinkle.setColorAt(0.0, QColor(255, 255, 255, static_cast<int>(255 * brightness)));
        twinkle.setColorAt(0.35, QColor(235, 240, 255, static_cast<int>(150 * brightness)));
        twinkle.setColorAt(1.0, QColor(220, 230, 255, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(twinkle);
        painter.drawEllipse(at, size * 2.6, size * 2.6);
    }
}

void drawMoon(QPainter& painter) {
    QRadialGradient face(moonCentre + QPointF(-18.0, 10.0), moonRadius * 1.1);
    face.setColorAt(0.0, QColor(255, 254, 246));
    face.setColorAt(0.8, QColor(246, 243, 228));
    face.setColorAt(1.0, QColor(228, 224, 206));
    painter.setPen(Qt::NoPen);
    painter.setBrush(face);
    painter.drawEllipse(moonCentre, moonRadius, moonRadius);
    // Faint grey seas on the visible part of the disc.
    const struct {
        QPointF at;
        double radius;
    } maria[] = {{{436.0, 20.0}, 16.0}, {{448.0, 34.0}, 11.0}, {{470.0, 50.0}, 21.0},
                 {{500.0, 22.0}, 19.0}, {{517.0, 40.0}, 10.0}, {{452.0, 70.0}, 9.0},
                 {{527.0, 60.0}, 14.0}, {{486.0, 74.0}, 7.0}};
    for (const auto& mare : maria) {
        QRadialGradient shade(mare.at, mare.radius);
        shade.setColorAt(0.0, QColor(190, 188, 176, 52));
        shade.setColorAt(0.6, QColor(190, 188, 176, 30));
        shade.setColorAt(1.0, QColor(190, 188, 176, 0));
        painter.setBrush(shade);
        painter.drawEllipse(mare.at, mare.radius, mare.radius);
    }
}

// Moonlight glittering on the crests: many short horizontal highlights,
// denser in the middle of the path, longer and thicker towards the viewer.
void drawGlitter(QPainter& painter, const Swell& swell) {
    Dice dice(13);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 16000; ++i) {
        const double below = seaDepth * dice.uniform();
        const double offset = dice.gaussian() * 0.55;
        const double x = pathCentre(below) + offset * pathHalfWidth(below);
        const double strength = dice.between(0.3, 1.0) * std::exp(-offset * offset * 1.6);
        if (swell.at(x, below) < 0.55 || strength < 0.12) {
            continue;  // glitter only where a crest faces the moon
        }
        const double length = (0.8 + 0.024 * below) * dice.between(0.5, 1.9);
        const double thickness = 0.45 + 0.0035 * below * dice.between(0.6, 1.2);
        painter.setBrush(QColor(246, 244, 228, static_cast<int>(255 * strength)));
        painter.drawRoundedRect(QRectF(x - length / 2, horizon + below, length, thickness),
                                thickness / 2, thickness / 2);
    }
}

}  // namespace

QImage drawNightSea(int scale) {
    QImage image(seaSize * scale, QImage::Format_RGB32);
    const ValueNoise haze(3);
    const Swell swell;
    shadePixels(image, scale, [&](double x, double y) {
        return y < horizon ? skyAt(haze, x, y) : seaAt(swell, x, y);
    });
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setClipRect(QRectF(0, 0, seaSize.width(), horizon));
    drawStars(painter);
    drawMoon(painter);
    painter.setClipRect(QRectF(0, horizon, seaSize.width(), seaDepth));
    drawGlitter(painter, swell);
    return image;
}
