#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

// A Windows icon file holding each picture twice: once with a 256-colour
// palette and a 1-bit transparency mask, once as 32-bit BGRA with an 8-bit
// alpha channel. The pictures are square, 1 … 256 pixels, with alpha.
QByteArray iconFileOf(const std::vector<QImage>& pictures);
