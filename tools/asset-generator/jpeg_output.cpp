/*
 * Encodes a picture, decodes the result and looks for exact hits on the key colour, since lossy
 * compression can create or remove them. Each round changes the source pixels at the hits and
 * encodes that source afresh, so compression losses do not pile up.
 */
#include "jpeg_output.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <stdexcept>
#include <vector>

namespace {

QByteArray encode(const QImage& picture, int quality) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(picture)) {
        throw std::runtime_error("JPEG encoding failed: " + writer.errorString().toStdString());
    }
    return buffer.data();
}

std::vector<QPoint> keyColouredPixels(const QByteArray& jpeg) {
    // RGB32 pixels read back with alpha 0xFF, as keyColour has, so whole values can be compared.
    const QImage decoded = QImage::fromData(jpeg, "jpeg").convertToFormat(QImage::Format_RGB32);
    std::vector<QPoint> found;
    for (int y = 0; y < decoded.height(); ++y) {
        for (int x = 0; x < decoded.width(); ++x) {
            if (decoded.pixel(x, y) == keyColour) {
                found.emplace_back(x, y);
            }
        }
    }
    return found;
}

}  // namespace

QByteArray jpegWithoutKeyColour(QImage picture, int quality) {
    // RGB32 keeps even the grey cross a three-channel (24-bit) JPEG.
    picture = picture.convertToFormat(QImage::Format_RGB32);
    for (int attempt = 0; attempt < 50; ++attempt) {
        const QByteArray jpeg = encode(picture, quality);
        const std::vector<QPoint> hits = keyColouredPixels(jpeg);
        if (hits.empty()) {
            return jpeg;
        }
        for (const QPoint& p : hits) {
            const QRgb c = picture.pixel(p);
            // Nudges add up over the rounds: a channel at 192 goes to 189, then 186, and stops at
            // 0.
            picture.setPixel(
                p, qRgb(qMax(qRed(c) - 3, 0), qMax(qGreen(c) - 3, 0), qMax(qBlue(c) - 3, 0)));
        }
    }
    throw std::runtime_error("cannot keep the key colour out of a picture");
}
