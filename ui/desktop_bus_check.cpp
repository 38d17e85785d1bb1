#include "desktop_bus_check.h"

#include <sys/stat.h>

#include <QAccessible>
#include <QByteArray>
#include <cstdio>
#include <cstdlib>

#include "bounded_bus_client.h"

namespace ui {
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
// is the accessibility bus; then that bus is connected to. Silent when any
// answer does not come in time.
Outcome accessibilityThroughSessionBus(BoundedBusClient& session, Clock::time_point deadline) {
    const bus::Reply launcher = session.call({"org.freedesktop.DBus",
                                              "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus",
                                              "NameHasOwner",
                                              {"org.a11y.Bus"}},
                                             deadline);
    if (launcher.outcome != Outcome::Answered || !isTrue(launcher)) {
        return launcher.outcome;
    }
    bool enabled = std::getenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != nullptr;
    for (const char* property : {"ScreenReaderEnabled", "IsEnabled"}) {
        if (enabled) {
            break;
        }
        const bus::Reply status = session.call(accessibilityStatus(property), deadline);
        if (status.outcome != Outcome::Answered) {
            return status.outcome;
        }
        enabled = isTrue(status);
    }
    if (!enabled) {
        return Outcome::Answered;
    }
    const bus::Reply address =
        session.call({"org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", {}}, deadline);
    const auto* text =
        address.firstValue ? std::get_if<std::string>(&*address.firstValue) : nullptr;
    if (address.outcome != Outcome::Answered || text == nullptr) {
        return address.outcome;
    }
    return BoundedBusClient::connect(*text, deadline).first;
}

}  // namespace

DesktopBusCheck DesktopBusCheck::beforeToolkitStarts(std::chrono::milliseconds within) {
    DesktopBusCheck check;
    const Clock::time_point deadline = Clock::now() + within;
    const std::optional<std::string> sessionAddress = sessionBusAddress();
    std::optional<BoundedBusClient> session;
    if (sessionAddress) {
        Outcome outcome;
        std::tie(outcome, session) = BoundedBusClient::connect(*sessionAddress, deadline);
        if (outcome == Outcome::Silent) {
            check.keepBusesFromToolkit("the session bus does not answer");
            return check;
        }
    }
    if (const auto named = environment("AT_SPI_BUS_ADDRESS")) {
        if (BoundedBusClient::connect(*named, deadline).first == Outcome::Silent) {
            check.keepBusesFromToolkit("the accessibility bus does not answer");
        }
    } else if (session && accessibilityThroughSessionBus(*session, deadline) == Outcome::Silent) {
        check.keepBusesFromToolkit("the desktop's accessibility service does not answer");
    }
    return check;
}

void DesktopBusCheck::keepBusesFromToolkit(std::string why) {
    sessionAddress_ = environment("DBUS_SESSION_BUS_ADDRESS");
    accessibilityAddress_ = environment("AT_SPI_BUS_ADDRESS");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", noBusAddress, 1);
    ::unsetenv("AT_SPI_BUS_ADDRESS");
    std::fprintf(stderr,
                 "knights-tour: %s; the game runs without it, and without screen-reader support.\n",
                 why.c_str());
    unresponsive_ = std::move(why);
}

void DesktopBusCheck::afterToolkitStarted() const {
    if (!unresponsive_) {
        return;
    }
    // The screen-reader bridge connects when first asked about: now, while
    // the toolkit still sees no bus.
    (void)QAccessible::isActive();
    // The toolkit's own threads run now: its environment lock is taken.
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) {
            qputenv(name, QByteArray::fromStdString(*value));
        } else {
            qunsetenv(name);
        }
    };
    restore("DBUS_SESSION_BUS_ADDRESS", sessionAddress_);
    restore("AT_SPI_BUS_ADDRESS", accessibilityAddress_);
}

}  // namespace ui
