#include "window_surface.h"

#include <QPaintEvent>
#include <QPainter>

#include "picture_library.h"
#include "rect_by_rect.h"
#include "system_colours.h"

namespace ui {

WindowSurface::WindowSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("surface"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WindowSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPixmap& sea = pixmapFor(Artwork::NightSea);
    const QRect seaRect(QPoint(0, 0), sea.deviceIndependentSize().toSize());
    const QColor desktop = colourOf(options::SystemColour::DesktopBackground, palette());
    paintRectByRect(painter, event->region(), [&](const QRect& r) {
        if (!seaRect.contains(r)) {
            painter.fillRect(r, desktop);
        }
        if (!sea.isNull() && seaRect.intersects(r)) {
            painter.drawPixmap(0, 0, sea);
        }
    });
    releasePicturePages(Artwork::NightSea);
}

}  // namespace ui
