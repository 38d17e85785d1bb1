#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QUrl>

namespace desktop {

// Opens mail links with the desktop's opener (xdg-open) in the environment
// given. Made, it is the toolkit's handler of mail links
// (QDesktopServices::setUrlHandler) until the application ends.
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
