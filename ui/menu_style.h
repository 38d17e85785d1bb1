#pragma once

#include <QProxyStyle>

namespace ui {

// The menus' look, with one difference in behaviour: the keyboard reaches
// the greyed items too, as it does on the desktop the game was first made
// for. An option menu greys its current choice; a player who browses the
// menu by ear then meets that item and hears it checked, and still cannot
// choose it again (a greyed item does nothing on Return, Qt 6.4 qmenu.cpp).
class MenuStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

}  // namespace ui
