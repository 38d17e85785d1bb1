#include "window_surface.h"

#include <QMouseEvent>
#include <QPainter>

#include "picture_library.h"
#include "system_colours.h"

namespace ui {

WindowSurface::WindowSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("surface"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WindowSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPixmap& sea = pixmapFor(engine::Picture::NightSea);
    const QRect seaRect(QPoint(0, 0), sea.deviceIndependentSize().toSize());
    const QRegion beyondSea = QRegion(event->rect()).subtracted(seaRect);
    for (const QRect& r : beyondSea) {
        painter.fillRect(r, toQColor(engine::sys::desktopBackground, palette()));
    }
    if (!sea.isNull() && seaRect.intersects(event->rect())) {
        painter.drawPixmap(0, 0, sea);
    }
}

SolidRectangle::SolidRectangle(const QString& name, engine::Colour colour, QWidget* parent)
    : QWidget(parent), colour_(colour) {
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SolidRectangle::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), toQColor(colour_, palette()));
}

void SolidRectangle::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

ContactLabel::ContactLabel(const QString& address, QWidget* parent) : QLabel(address, parent) {
    setObjectName(QStringLiteral("Label10"));
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, toQColor(engine::sys::inactiveBorder, p));
    setPalette(p);
    setCursor(Qt::ArrowCursor);
    adjustSize();
}

void ContactLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

}  // namespace ui
