#pragma once

#include <QRect>

namespace ui {

// Places are designed in twips; 15 of them make one device-independent pixel.
constexpr int twipsPerPixel = 15;

constexpr int px(int twips) {
    return twips / twipsPerPixel;
}

constexpr QRect twipRect(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

constexpr QPoint twipPoint(int left, int top) {
    return {px(left), px(top)};
}

}  // namespace ui
