#pragma once

#include <QPainter>
#include <QRegion>

namespace ui {

// Paints a region one rectangle at a time, the painter clipped to that
// rectangle alone. Under a clip of many rectangles the toolkit hands every
// fill or picture taller than about a hundred rows to a pool of threads,
// which it starts for the purpose; for a window this small, starting them
// costs more time and memory than the copy they share. A clip of one
// rectangle is filled on the painting thread.
template <typename Paint>
void paintRectByRect(QPainter& painter, const QRegion& region, Paint&& paint) {
    for (const QRect& r : region) {
        painter.setClipRect(r);
        paint(r);
    }
    painter.setClipping(false);
}

}  // namespace ui
