/*
 * Restores the enabled look of menu bar items that are greyed only because the window around them
 * is disabled.
 */
#include "steady_menu_bar.h"

#include <QMenu>
#include <QStyleOptionMenuItem>

namespace ui {
namespace {

// A submenu disabled along with its window disables the item that opens it.
bool disabledOnItsOwn(const QAction* action) {
    // Qt sets WA_ForceDisabled on a widget disabled by its own setEnabled call, not on one that
    // merely follows its parent.
    if (const auto* menu = action->menu<QMenu*>()) {
        return menu->testAttribute(Qt::WA_ForceDisabled);
    }
    return !action->isEnabled();
}

}  // namespace

void SteadyMenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenuBar::initStyleOption(option, action);
    const bool disabledByWindow = !isEnabled() && !testAttribute(Qt::WA_ForceDisabled);
    if (disabledByWindow && !disabledOnItsOwn(action)) {
        option->state |= QStyle::State_Enabled;
        // The base call has already picked the disabled colours, so the state flag alone would
        // leave the text grey.
        option->palette.setCurrentColorGroup(isActiveWindow() ? QPalette::Active
                                                              : QPalette::Inactive);
    }
}

}  // namespace ui
