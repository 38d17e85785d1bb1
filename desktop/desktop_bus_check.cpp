#include "desktop_bus_check.h"

#include <sys/stat.h>

#include <QAccessible>
#include <QByteArray>
#include <QDBusConnection>
#include <cstdio>
#include <cstdlib>
#include <future>

#include "bounded_bus_client.h"

namespace desktop {
namespace {

using bus::BoundedBusClient;
using bus::Clock;
using bus::Outcome;
using bus::Value;

// An address that every D-Bus client fails to connect to at once.
constexpr const char* noBusAddress = "unix:path=/dev/null";

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

// Where the toolkit's D-Bus library looks for the session bus: the address
// in the environment, else the user's bus socket in the runtime directory.
// (With neither it would start a bus of its own, which answers.)
std::optional<std::string> sessionBusAddress() {
    if (auto named = environment("DBUS_SESSION_BUS_ADDRESS")) {
        return named;
    }
    if (const auto runtime = environment("XDG_RUNTIME_DIR")) {
        struct stat info {};
        const std::string socket = *runtime + "/bus";
        if (::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
            return "unix:path=" + socket;
        }
    }
    return std::nullopt;
}

bus::MethodCall accessibilityStatus(const char* property) {
    return {"org.a11y.Bus",
            "/org/a11y/bus",
            "org.freedesktop.DBus.Properties",
            "Get",
            {"org.a11y.Status", property}};
}

bool isTrue(const bus::Reply& reply) {
    return !reply.isError && reply.firstValue == Value(true);
}

// The questions the toolkit asks the accessibility launcher on the session
// bus, in its order: is the launcher there, may a screen reader listen, where
// is the accessibility bus; then it connects to that bus.
enum class ScreenReaderBus { None, Answers };

// What the toolkit would find of the screen reader's bus through the session
// bus: a bus that answers, or none; nothing when an answer does not come in
// time.
std::optional<ScreenReaderBus> accessibilityThroughSessionBus(BoundedBusClient& session,
                                                              Clock::time_point deadline) {
    const bus::Reply launcher = session.call({"org.freedesktop.DBus",
                                              "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus",
                                              "NameHasOwner",
                                              {"org.a11y.Bus"}},
                                             deadline);
    if (launcher.outcome == Outcome::Silent) {
        return std::nullopt;
    }
    if (launcher.outcome != Outcome::Answered || !isTrue(launcher)) {
        return ScreenReaderBus::None;
    }
    bool enabled = std::getenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != nullptr;
    for (const char* property : {"ScreenReaderEnabled", "IsEnabled"}) {
        if (enabled) {
            break;
        }
        const bus::Reply status = session.call(accessibilityStatus(property), deadline);
        if (status.outcome == Outcome::Silent) {
            return std::nullopt;
        }
        enabled = status.outcome == Outcome::Answered && isTrue(status);
    }
    if (!enabled) {
        return ScreenReaderBus::None;
    }
    const bus::Reply address =
        session.call({"org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", {}}, deadline);
    if (address.outcome == Outcome::Silent) {
        return std::nullopt;
    }
    const auto* text =
        address.firstValue ? std::get_if<std::string>(&*address.firstValue) : nullptr;
    if (text == nullptr) {
        return ScreenReaderBus::None;
    }
    switch (BoundedBusClient::connect(*text, deadline).first) {
        case Outcome::Silent:
            return std::nullopt;
        case Outcome::Answered:
            return ScreenReaderBus::Answers;
        case Outcome::Unavailable:
            break;
    }
    return ScreenReaderBus::None;
}

}  // namespace

DesktopBusCheck DesktopBusCheck::beforeToolkitStarts(std::chrono::milliseconds within) {
    DesktopBusCheck check;
    const Clock::time_point deadline = Clock::now() + within;
    // A bus named in the environment is the toolkit's way to the screen
    // reader; without it, or when it does not answer, the launcher on the
    // session bus is. The two are asked side by side, so that one silent bus
    // does not use up the other's time.
    const auto named = environment("AT_SPI_BUS_ADDRESS");
    std::future<Outcome> namedBus;
    if (named) {
        namedBus = std::async(std::launch::async, [&named, deadline] {
            return BoundedBusClient::connect(*named, deadline).first;
        });
    }
    std::optional<BoundedBusClient> session;
    bool sessionSilent = false;
    if (const auto address = sessionBusAddress()) {
        Outcome outcome;
        std::tie(outcome, session) = BoundedBusClient::connect(*address, deadline);
        sessionSilent = outcome == Outcome::Silent;
    }
    std::optional<ScreenReaderBus> throughLauncher = ScreenReaderBus::None;
    if (session) {
        throughLauncher = accessibilityThroughSessionBus(*session, deadline);
    }
    const bool namedSilent = named && namedBus.get() == Outcome::Silent;
    const bool namedAnswers = named && !namedSilent;
    // With a named bus that answers, the toolkit never asks the launcher.
    const bool launcherSilent = !namedAnswers && !throughLauncher.has_value();

    if (sessionSilent) {
        check.keepFromToolkit(check.session_, "the session bus does not answer");
    } else if (launcherSilent) {
        check.keepFromToolkit(check.session_,
                              "the desktop's accessibility service does not answer");
    }
    if (namedSilent) {
        check.keepFromToolkit(check.accessibility_, "the accessibility bus does not answer");
    }
    if (check.unresponsive_) {
        const bool screenReaderLost =
            !namedAnswers && (check.session_.hidden || throughLauncher != ScreenReaderBus::Answers);
        std::fprintf(stderr, "knights-tour: %s; the game runs without %s.\n",
                     check.unresponsive_->c_str(),
                     screenReaderLost ? "it, and without screen-reader support" : "it");
    }
    return check;
}

// The toolkit finds no session bus at the address left for it, and no
// accessibility bus at all when its variable is gone.
void DesktopBusCheck::keepFromToolkit(HiddenVariable& bus, const char* why) {
    bus.hidden = true;
    bus.value = environment(bus.name);
    if (&bus == &session_) {
        ::setenv(bus.name, noBusAddress, 1);
    } else {
        ::unsetenv(bus.name);
    }
    unresponsive_ = unresponsive_ ? *unresponsive_ + "; " + why : std::string(why);
}

void DesktopBusCheck::afterToolkitStarted() const {
    if (!unresponsive_) {
        return;
    }
    // The toolkit connects to the session bus once, when first asked for it,
    // and so does the screen-reader bridge: both now, while the toolkit still
    // sees the environment made for it.
    (void)QDBusConnection::sessionBus();
    (void)QAccessible::isActive();
    // The toolkit's own threads run now: its environment lock is taken.
    for (const HiddenVariable* bus : {&session_, &accessibility_}) {
        if (!bus->hidden) {
            continue;
        }
        if (bus->value) {
            qputenv(bus->name, QByteArray::fromStdString(*bus->value));
        } else {
            qunsetenv(bus->name);
        }
    }
}

}  // namespace desktop
