#pragma once

#include "dialog_window.h"

namespace ui {

// "Правила игры.": the rules in a few words. Made at each opening, centred on
// the main window, destroyed at each closing.
class RulesDialog : public DialogWindow {
    Q_OBJECT
  public:
    explicit RulesDialog(QWidget* owner);

    static const QString rulesText;
};

}  // namespace ui
