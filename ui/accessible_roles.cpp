#include "accessible_roles.h"

#include <QAccessibleWidget>

#include "dialog_window.h"
#include "victory_dialog.h"

namespace ui {
namespace {

QAccessibleInterface* dialogInterface(const QString&, QObject* object) {
    auto* dialog = qobject_cast<DialogWindow*>(object);
    if (dialog == nullptr) {
        return nullptr;
    }
    const bool victory = qobject_cast<VictoryDialog*>(dialog) != nullptr;
    return new QAccessibleWidget(dialog, victory ? QAccessible::AlertMessage : QAccessible::Dialog);
}

}  // namespace

void useAccessibleDialogRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(dialogInterface);
        return true;
    }();
    (void)installed;
}

}  // namespace ui
