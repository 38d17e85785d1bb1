#pragma once

#include <QWidget>

namespace ui {

// Tells a screen reader something the player must hear at once, whatever has
// the focus: a move made, the squares offered, a new game, a choice. It shows
// nothing on screen and takes no input.
class ScreenReaderNews : public QWidget {
    Q_OBJECT
  public:
    explicit ScreenReaderNews(QWidget* window);

    void tell(const QString& news);
};

}  // namespace ui
