#pragma once

#include <QLabel>

namespace ui {

// The contact address: plain text over the background, clickable.
class ContactLabel : public QLabel {
    Q_OBJECT
  public:
    ContactLabel(const QString& address, QWidget* parent);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace ui
