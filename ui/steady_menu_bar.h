#pragma once

#include <QMenuBar>

namespace ui {

// The main window's menu bar. While a dialog is open the main window is
// disabled; the menu bar then keeps its look: an item is drawn greyed only if
// it, or the menu bar itself, was disabled on its own.
class SteadyMenuBar : public QMenuBar {
    Q_OBJECT
  public:
    using QMenuBar::QMenuBar;

  protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

}  // namespace ui
