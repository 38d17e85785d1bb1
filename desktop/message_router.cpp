#include "message_router.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <atomic>
#include <mutex>
#include <vector>

#include "toolkit_messages.h"

namespace desktop {
namespace {

QtMessageHandler toolkitsHandler = nullptr;
std::once_flag installed;

std::atomic<OnGivingUp> whenToolkitGivesUp{nullptr};    // set while it starts
std::atomic<OnDisplayLost> whenDisplayIsLost{nullptr};  // set once it runs

// A message kept while the toolkit starts, as it was written.
struct Kept {
    QtMsgType type;
    QByteArray category;
    QString text;
    QString formatted;  // as the toolkit would have printed it
    bool forThePlayer;
};

// What the toolkit said while it started: the last few messages lead to its
// giving up; those it says when it recovers are few.
std::mutex keptMutex;
std::vector<Kept> kept;
constexpr std::size_t messagesKept = 16;

void passOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    toolkitsHandler(type, context, text);
}

void passOn(const Kept& message) {
    const QMessageLogContext context(
        nullptr, 0, nullptr, message.category.isNull() ? nullptr : message.category.constData());
    passOn(message.type, context, message.text);
}

QStringList keptLines() {
    const std::lock_guard<std::mutex> lock(keptMutex);
    QStringList lines;
    for (const Kept& message : kept) {
        lines << message.formatted;
    }
    return lines;
}

void keep(QtMsgType type, const QMessageLogContext& context, const QString& text,
          bool forThePlayer) {
    std::vector<Kept> dropped;
    {
        const std::lock_guard<std::mutex> lock(keptMutex);
        kept.push_back({type, QByteArray(context.category), text,
                        qFormatLogMessage(type, context, text), forThePlayer});
        if (kept.size() > messagesKept) {
            dropped.push_back(kept.front());
            kept.erase(kept.begin());
        }
    }
    // Beyond the few kept, the oldest goes, and is told now if it must be.
    for (const Kept& message : dropped) {
        if (message.forThePlayer) {
            passOn(message);
        }
    }
}

// The bridge's categorised complaints are off by rule; these are judged as if
// they were in the category, which is made each time rather than kept, so that
// a message during the program's last teardown never meets a destroyed one.
bool bridgeComplaintLeftOut(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
    return isScreenReaderBridgeComplaint(type, context.category, text) &&
           !QLoggingCategory("qt.accessibility.atspi").isWarningEnabled();
}

void route(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (bridgeComplaintLeftOut(type, context, text)) {
        return;
    }
    if (const OnGivingUp givesUp = whenToolkitGivesUp.load(); givesUp != nullptr) {
        const StartMessage judged = judgeStartMessage(type, context.category, text);
        if (judged == StartMessage::ToolkitGivesUp) {
            givesUp(keptLines() << qFormatLogMessage(type, context, text));
        }
        if (judged == StartMessage::KeepForFailure || judged == StartMessage::TellThePlayer) {
            keep(type, context, text, judged == StartMessage::TellThePlayer);
            return;
        }
    }
    if (const OnDisplayLost displayLost = whenDisplayIsLost.load();
        displayLost != nullptr &&
        isDisplayLoss(type, text, qEnvironmentVariableIsSet("QT_WAYLAND_RECONNECT"))) {
        displayLost();
    }
    passOn(type, context, text);
}

}  // namespace

void routeToolkitMessages() {
    std::call_once(installed, [] {
        // With Orca 48 and Qt 6.8 the bridge writes hundreds of lines "Could
        // not find accessible on path" at each closing of About, as the reader
        // asks about objects that are gone, and "Subscription string not
        // handled" for window:destroy, which it does not know.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.atspi.warning=false"));
        toolkitsHandler = qInstallMessageHandler(route);
    });
}

void keepStartMessages(OnGivingUp givesUp) {
    routeToolkitMessages();
    whenToolkitGivesUp.store(givesUp);
}

void passStartMessagesOn(OnDisplayLost displayLost) {
    routeToolkitMessages();
    whenToolkitGivesUp.store(nullptr);
    std::vector<Kept> said;
    {
        const std::lock_guard<std::mutex> lock(keptMutex);
        said.swap(kept);
    }
    for (const Kept& message : said) {
        if (message.forThePlayer) {
            passOn(message);
        }
    }
    whenDisplayIsLost.store(displayLost);
}

}  // namespace desktop
