/*
 * Turns a seed into repeatable random numbers and smooth noise. A ValueNoise fills its two tables
 * from a Dice once; after that, at blends four lattice values around a point and fractal sums
 * several calls of at. The order of draws decides the pattern, so adding or moving one changes the
 * pictures.
 */
#include "noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double Dice::gaussian() {
    // Box-Muller on the raw engine output.
    const double u1 = std::max(uniform(), 1e-12);
    // The floor on u1 matters because uniform can return 0, whose logarithm is infinite.
    const double u2 = uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

ValueNoise::ValueNoise(std::uint32_t seed) {
    Dice dice(seed);
    for (auto& v : values_) {
        v = dice.uniform();
    }
    for (std::size_t i = 0; i < shuffle_.size(); ++i) {
        shuffle_[i] = static_cast<std::uint8_t>(i);
    }
    // Fisher-Yates by hand: std::shuffle may differ between libraries.
    for (std::size_t i = shuffle_.size() - 1; i > 0; --i) {
        std::swap(shuffle_[i], shuffle_[dice.raw() % (i + 1)]);
    }
}

double ValueNoise::lattice(int x, int y) const {
    // The mask wraps negative coordinates too, so -1 becomes 255 and the pattern repeats every 256
    // cells.
    const auto xi = static_cast<std::size_t>(x & 255);
    const auto yi = static_cast<std::size_t>(y & 255);
    return values_[shuffle_[(shuffle_[xi] + yi) & 255]];
}

double ValueNoise::at(double x, double y) const {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    // Smoothed weights flatten out at the lattice points, which hides the cell edges.
    const double tx = smoothStep(0.0, 1.0, x - fx);
    const double ty = smoothStep(0.0, 1.0, y - fy);
    const double top = std::lerp(lattice(x0, y0), lattice(x0 + 1, y0), tx);
    const double bottom = std::lerp(lattice(x0, y0 + 1), lattice(x0 + 1, y0 + 1), tx);
    return std::lerp(top, bottom, ty);
}

double ValueNoise::fractal(double x, double y, int octaves) const {
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // The offset keeps the octaves from lining up at the origin.
        sum += weight * at(x + 17.3 * i, y + 31.7 * i);
        total += weight;
        weight *= 0.5;
        x *= 2.0;
        y *= 2.0;
    }
    // Dividing by the summed weights keeps the result in 0 … 1; four octaves add up to 1.875.
    return sum / total;
}

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

double smoothStep(double edge0, double edge1, double v) {
    // The edges must differ, or this divides by zero.
    const double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0 - 2.0 * t);
}

QRgb rgbFrom(double r, double g, double b) {
    auto channel = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0)));
    };
    return qRgb(channel(r), channel(g), channel(b));
}
