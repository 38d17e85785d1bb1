#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QUrl>

namespace desktop {

// Opens mail links with the desktop's opener (xdg-open) in the environment
// given: the toolkit's mail link handler until the application ends.
class MailLinkOpener : public QObject {
    Q_OBJECT
  public:
    explicit MailLinkOpener(QProcessEnvironment environment);
    ~MailLinkOpener() override;
  public slots:
    void open(const QUrl& link) const;

  private:
    QProcessEnvironment environment_;
};

}  // namespace desktop
