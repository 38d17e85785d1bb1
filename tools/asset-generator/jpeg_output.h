#pragma once

#include <QByteArray>
#include <QImage>

// Squares and the Reset button draw their pictures with pure light grey
// (192, 192, 192) as a see-through key colour, so no picture may contain it.
inline constexpr QRgb keyColour = 0xFFC0C0C0;

// The picture as a 24-bit colour JPEG whose decoded pixels never hit the key
// colour: where one would, the source is nudged a little darker and encoded
// again.
QByteArray jpegWithoutKeyColour(QImage picture, int quality);
