#pragma once

#include "dialog_window.h"

namespace ui {

// "О программе": the studio, the version and the web address. Made at each
// opening, destroyed at each closing.
class AboutDialog : public DialogWindow {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* owner);
};

}  // namespace ui
