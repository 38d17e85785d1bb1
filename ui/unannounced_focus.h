#pragma once

class QWidget;

namespace ui {

// Takes the keyboard focus from widget without telling a screen reader that
// widget has it. QWidget::clearFocus sends the accessibility focus event of
// the widget that lets go, which Orca 43 reads as the widget taking the focus
// ("строка меню." for the menu bar, just before a dialog opens).
void clearFocusUnannounced(QWidget* widget);

}  // namespace ui
