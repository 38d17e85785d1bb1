#pragma once

#include <QImage>

// The program's pictures, each drawn at `scale` device pixels per picture
// pixel (1 for the normal picture, 2 for the sharp one of high-density
// screens). They come back opaque, in QImage::Format_RGB32.
QImage drawNightSea(int scale);
QImage drawWoodBoard(int scale);
QImage drawKnight1(int scale);
QImage drawKnight2(int scale);
QImage drawCross(int scale);
QImage drawReset(int scale);

// The program icon at `size` × `size` pixels, with a soft-edged alpha channel.
QImage drawSaturnIcon(int size);
