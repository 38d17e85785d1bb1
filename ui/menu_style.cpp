/*
 * Answers one style hint itself and leaves all others to the wrapped style.
 */
#include "menu_style.h"

namespace ui {

int MenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    if (hint == SH_Menu_AllowActiveAndDisabled) {
        // Nonzero means yes, whatever the wrapped style would say.
        return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace ui
