#pragma once

#include "dialog_window.h"

namespace ui {

// "О программе": the studio, the version and the web address. Made at each
// opening, destroyed at each closing.
class AboutWindow : public DialogWindow {
    Q_OBJECT
  public:
    explicit AboutWindow(QWidget* owner);
};

}  // namespace ui
