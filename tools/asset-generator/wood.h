#pragma once

#include <cstdint>

#include <QImage>
#include <QSize>

// Dark reddish-brown wood with a fine vertical grain, the board's material.
// Every piece averages the same colour, so a knight square matches the board.
QImage drawWood(QSize size, int scale, std::uint32_t seed);
