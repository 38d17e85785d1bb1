#include "screen_reader_news.h"

#include <QAccessibleWidget>

namespace ui {
namespace {

QAccessibleInterface* notificationInterface(const QString&, QObject* object) {
    auto* news = qobject_cast<ScreenReaderNews*>(object);
    return news == nullptr ? nullptr : new QAccessibleWidget(news, QAccessible::Notification);
}

}  // namespace

ScreenReaderNews::ScreenReaderNews(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("screenReaderNews"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);  // nothing to draw, nowhere to click
    static const bool installed = [] {
        QAccessible::installFactory(notificationInterface);
        return true;
    }();
    (void)installed;
    hide();
}

// Qt 6.8 has an announcement event (AT-SPI object:announcement), which Orca 48
// speaks as it is; Qt 6.4 has none, and Orca 43 listens for none. The
// name and description changes Qt 6.4 sends carry the object, not the text,
// and Orca 43 cannot speak them; Orca 43 and 48 drop any change away from the
// focus. A notification that appears, though, both Orca 43 and 48 speak
// wherever the focus is (object:state-changed:showing of the notification
// role, its name read then), prefixed by its role ("уведомление"); Orca 48
// also keeps it in its list of notifications.
void ScreenReaderNews::tell(const QString& news) {
    if (!QAccessible::isActive() || news.isEmpty()) {
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(this, news);
    QAccessible::updateAccessibility(&announcement);
#else
    hide();
    setAccessibleName(news);
    show();
#endif
}

}  // namespace ui
