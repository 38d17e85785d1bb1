#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// A bus variable as the player's session had it: nothing when unset.
struct PlayersValue {
    QString name;
    std::optional<std::string> value;
};

// Opens mail links with the desktop's opener, in the game's environment with
// the player's own bus variables put back.
class MailLinkOpener : public QObject {
    Q_OBJECT
  public:
    explicit MailLinkOpener(std::vector<PlayersValue> players);
  public slots:
    void open(const QUrl& link) const;

  private:
    std::vector<PlayersValue> players_;
};

}  // namespace desktop
