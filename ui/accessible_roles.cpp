/*
 * Installs one accessibility factory that sorts objects by type: dialogs get their role here, the
 * rest go to accessibleGameButton, whose null leaves an object to Qt's other factories.
 */
#include "accessible_roles.h"

#include <QAccessibleWidget>

#include "accessible_game_button.h"
#include "dialog_window.h"
#include "victory_dialog.h"

namespace ui {
namespace {

QAccessibleInterface* ownInterface(const QString&, QObject* object) {
    auto* dialog = qobject_cast<DialogWindow*>(object);
    if (dialog == nullptr) {
        return accessibleGameButton(object);
    }
    const bool victory = qobject_cast<VictoryDialog*>(dialog) != nullptr;
    return new QAccessibleWidget(dialog, victory ? QAccessible::AlertMessage : QAccessible::Dialog);
}

}  // namespace

void useOwnAccessibleInterfaces() {
    // The static's initialiser runs once, so repeated calls install one factory.
    static const bool installed = [] {
        QAccessible::installFactory(ownInterface);
        return true;
    }();
    (void)installed;
}

}  // namespace ui
