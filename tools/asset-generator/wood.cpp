#include "wood.h"

#include <array>
#include <cmath>
#include <numbers>

#include "noise.h"

namespace {

constexpr std::array<double, 3> woodAverage{99.0, 51.0, 28.0};

// Brightness of the wood at a point: broad streaks, fine growth lines that
// meander a little, and short fibres, all running top to bottom.
double grainAt(const ValueNoise& noise, double x, double y) {
    const double meander = 7.0 * noise.fractal(x * 0.03 + 50.0, y * 0.025, 3);
    const double bent = x + meander;
    const double streaks = noise.fractal(bent * 0.16, y * 0.012, 4) - 0.5;
    const double lines =
        std::sin(bent * 2.0 * std::numbers::pi / (3.0 + noise.at(bent * 0.1, 7.0)));
    const double fibres = noise.at(bent * 1.4 + 90.0, y * 0.09) - 0.5;
    // Open pores: short dark dashes here and there along the grain.
    const double pores = smoothStep(0.72, 0.9, noise.at(bent * 1.1 + 200.0, y * 0.22));
    return 1.0 + 0.6 * streaks + 0.07 * lines + 0.16 * fibres - 0.22 * pores;
}

// Darker grain is also redder, as in real stained wood.
QRgb woodColour(double brightness) {
    return rgbFrom(woodAverage[0] * brightness, woodAverage[1] * std::pow(brightness, 1.15),
                   woodAverage[2] * std::pow(brightness, 1.3));
}

// Scales each channel so that the piece averages exactly the board's colour.
void settleAverage(QImage& image) {
    std::array<double, 3> sum{};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
        }
    }
    const double count = static_cast<double>(image.width()) * image.height();
    std::array<double, 3> gain{};
    for (std::size_t c = 0; c < 3; ++c) {
        gain[c] = woodAverage[c] / (sum[c] / count);
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            image.setPixel(x, y,
                           rgbFrom(qRed(p) * gain[0], qGreen(p) * gain[1], qBlue(p) * gain[2]));
        }
    }
}

}  // namespace

QImage drawWood(QSize size, int scale, std::uint32_t seed) {
    QImage image(size * scale, QImage::Format_RGB32);
    const ValueNoise noise(seed);
    shadePixels(image, scale, [&](double x, double y) { return woodColour(grainAt(noise, x, y)); });
    settleAverage(image);
    return image;
}
