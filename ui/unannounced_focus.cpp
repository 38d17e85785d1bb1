#include "unannounced_focus.h"

#include <QAccessible>
#include <QWidget>

namespace ui {
namespace {

const QObject* lettingGo = nullptr;
QAccessible::UpdateHandler handlerBefore = nullptr;

// Passes every event on as before, to the handler there was or, with none, to
// the toolkit's bridge, except the focus event of the widget letting go.
void allButLettingGo(QAccessibleEvent* event) {
    if (event->type() == QAccessible::Focus && event->object() == lettingGo) {
        return;
    }
    if (handlerBefore != nullptr) {
        handlerBefore(event);
        return;
    }
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(allButLettingGo);
}

}  // namespace

void clearFocusUnannounced(QWidget* widget) {
    if (!QAccessible::isActive()) {
        widget->clearFocus();
        return;
    }
    lettingGo = widget;
    handlerBefore = QAccessible::installUpdateHandler(allButLettingGo);
    widget->clearFocus();
    QAccessible::installUpdateHandler(handlerBefore);
    lettingGo = nullptr;
    handlerBefore = nullptr;
}

}  // namespace ui
