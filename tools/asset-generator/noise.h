#pragma once

#include <array>
#include <cstdint>
#include <random>

#include <QImage>
#include <QRgb>

// Deterministic randomness for the drawings. Only the raw output of
// std::mt19937 is used (its sequence is fixed by the C++ standard, unlike the
// distributions), so every standard library draws the same pictures.
class Dice {
  public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    double uniform() { return static_cast<double>(engine_()) / 4294967296.0; }
    double between(double low, double high) { return low + (high - low) * uniform(); }
    double gaussian();  // mean 0, deviation 1
    std::uint32_t raw() { return static_cast<std::uint32_t>(engine_()); }

  private:
    std::mt19937 engine_;
};

// Smooth value noise on a lattice, sampled at any real point; the same point
// gives the same value, whatever resolution a picture is drawn at.
class ValueNoise {
  public:
    explicit ValueNoise(std::uint32_t seed);
    double at(double x, double y) const;                    // 0 … 1
    double fractal(double x, double y, int octaves) const;  // 0 … 1, finer detail added

  private:
    double lattice(int x, int y) const;
    std::array<double, 256> values_{};
    std::array<std::uint8_t, 256> shuffle_{};
};

// Fills every device pixel of a picture drawn at `scale` device pixels per
// picture pixel, asking `colourAt` for the colour at the pixel's centre in
// picture coordinates, so a double-size picture gets real detail.
template <class ColourAt>
void shadePixels(QImage& image, int scale, ColourAt colourAt) {
    for (int py = 0; py < image.height(); ++py) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        const double y = (py + 0.5) / scale;
        for (int px = 0; px < image.width(); ++px) {
            line[px] = colourAt((px + 0.5) / scale, y);
        }
    }
}

// Small helpers for per-pixel colour arithmetic.
double clamp01(double v);
double smoothStep(double edge0, double edge1, double v);
QRgb rgbFrom(double r, double g, double b);
