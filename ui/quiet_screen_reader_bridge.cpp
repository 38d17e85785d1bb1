#include "ui/quiet_screen_reader_bridge.h"

#include <QLoggingCategory>
#include <QString>

namespace ui {
namespace {

QtMessageHandler handlerBefore = nullptr;

// Two of the bridge's complaints are written without its category (Qt 6.4,
// 6.8 and 6.11 alike): "QSpiApplication::keyEventError ... NoReply" when the
// reader takes more than the bridge's 100 ms to answer a key, which the bridge
// then delivers anyway, and "QSpiApplication::notifyKeyboardListenerCallback
// with no queued key called" when that late answer arrives. A slow machine
// with Orca running shows them now and then. They are judged here as if they
// were in the bridge's category.
bool isUncategorisedBridgeComplaint(const QMessageLogContext& context, const QString& message) {
    const bool uncategorised =
        context.category == nullptr || qstrcmp(context.category, "default") == 0;
    return uncategorised && message.startsWith(QLatin1String("QSpiApplication::"));
}

// The category is looked up only for the bridge's rare complaints, and made
// each time rather than kept, so that a message during the program's last
// teardown never meets a destroyed one.
void leaveOutBridgeComplaints(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
    if (type == QtWarningMsg && isUncategorisedBridgeComplaint(context, message) &&
        !QLoggingCategory("qt.accessibility.atspi").isWarningEnabled()) {
        return;
    }
    handlerBefore(type, context, message);
}

}  // namespace

void quietScreenReaderBridge() {
    // With Orca 48 and Qt 6.8 the bridge writes hundreds of lines "Could not
    // find accessible on path" at each closing of About, as the reader asks
    // about objects that are gone, and "Subscription string not handled" for
    // window:destroy, which it does not know.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.atspi.warning=false"));
    handlerBefore = qInstallMessageHandler(leaveOutBridgeComplaints);
}

}  // namespace ui
