/*
 * Paints a picture at the top-left corner and the desktop colour around it, repainting just the
 * area asked for.
 */
#include "window_surface.h"

#include <QPaintEvent>
#include <QPainter>

#include "picture_library.h"
#include "system_colours.h"

namespace ui {

WindowSurface::WindowSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("surface"));
    // Qt then doesn't clear the background first, so paintEvent must cover the whole requested
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WindowSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPixmap sea = nightSeaPixmap();
    const QRect seaRect(QPoint(0, 0), sea.deviceIndependentSize().toSize());
    const QRect painted = event->rect();
    // With no picture the rectangle is empty and contains nothing, so the colour fills everything.
    if (!seaRect.contains(painted)) {
        painter.fillRect(painted, colourOf(options::SystemColour::DesktopBackground, palette()));
    }
    if (!sea.isNull() && seaRect.intersects(painted)) {
        painter.drawPixmap(0, 0, sea);
    }
    releaseNightSeaPages();
}

}  // namespace ui
