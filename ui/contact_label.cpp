/*
 * Shows the address as literal text and turns a left-button release over it into clicked().
 */
#include "contact_label.h"

#include <QMouseEvent>

#include "fonts.h"
#include "system_colours.h"

namespace ui {

ContactLabel::ContactLabel(const QString& address, QWidget* parent) : QLabel(address, parent) {
    setObjectName(QStringLiteral("contact"));
    setTextFormat(Qt::PlainText);
    setFont(windowFont());
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colourOf(options::SystemColour::InactiveBorder, p));
    setPalette(p);
    setCursor(Qt::ArrowCursor);
    // Comes after setFont, as the size is measured in that font.
    adjustSize();
}

void ContactLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the label pressed even when the pointer has left it, so sliding off
    // cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

}  // namespace ui
