#include "desktop_bus_check.h"

#include <sys/stat.h>

#include <QAccessible>
#include <QByteArray>
#include <QDBusConnection>
#include <QString>
#include <QVersionNumber>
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

// What the toolkit finds of the screen reader's bus.
enum class ScreenReaderBus {
    None,            // no bus, or no screen reader listens
    Answers,         // the bus answers, and so does its registry if one runs
    RegistrySilent,  // the bus answers; the registry owns its name and does not
    Silent,          // the bus does not answer
};

// The toolkit's screen-reader bridge registers the game with the registry on
// the accessibility bus, waiting 25 s for each of several answers. Asked here
// only whether it is alive, which registers nothing: a registry not running
// yet is left to be started for the toolkit, as it would be.
bool registryIsSilent(BoundedBusClient& accessibility, Clock::time_point deadline) {
    const char* registry = "org.a11y.atspi.Registry";
    const bus::Reply running = accessibility.call({"org.freedesktop.DBus",
                                                   "/org/freedesktop/DBus",
                                                   "org.freedesktop.DBus",
                                                   "NameHasOwner",
                                                   {registry}},
                                                  deadline);
    if (running.outcome != Outcome::Answered || !isTrue(running)) {
        return running.outcome == Outcome::Silent;
    }
    return accessibility
               .call(
                   {registry, "/org/a11y/atspi/registry", "org.freedesktop.DBus.Peer", "Ping", {}},
                   deadline)
               .outcome == Outcome::Silent;
}

ScreenReaderBus screenReaderBusAt(const std::string& address, Clock::time_point deadline) {
    auto [outcome, accessibility] = BoundedBusClient::connect(address, deadline);
    switch (outcome) {
        case Outcome::Silent:
            return ScreenReaderBus::Silent;
        case Outcome::Unavailable:
            return ScreenReaderBus::None;
        case Outcome::Answered:
            break;
    }
    return registryIsSilent(*accessibility, deadline) ? ScreenReaderBus::RegistrySilent
                                                      : ScreenReaderBus::Answers;
}

// The questions the toolkit asks the accessibility launcher on the session
// bus, in its order: is the launcher there, may a screen reader listen, where
// is the accessibility bus; then it connects to that bus. What it would find
// there, or nothing when the launcher or that bus does not answer in time.
// The bus's address goes to accessibilityBus.
std::optional<ScreenReaderBus> accessibilityThroughSessionBus(BoundedBusClient& session,
                                                              Clock::time_point deadline,
                                                              std::string& accessibilityBus) {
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
    accessibilityBus = *text;
    const ScreenReaderBus found = screenReaderBusAt(*text, deadline);
    if (found == ScreenReaderBus::Silent) {
        return std::nullopt;
    }
    return found;
}

// From Qt 6.8 on, the screen-reader bridge that found its bus through the
// launcher asks the launcher again, waiting up to 25 s a question, whenever
// the launcher says its status changed or a new launcher takes its name:
// should the launcher hang then, so would the game. Given the bus's address
// instead, the bridge uses that bus and never asks the launcher. (Before 6.8
// a bridge given the address stays off, and asks again only for a new
// launcher.)
bool bridgeAsksLauncherWhenItsStatusChanges() {
    return QVersionNumber::fromString(QString::fromLatin1(qVersion())) >= QVersionNumber(6, 8);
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
    std::future<ScreenReaderBus> namedBus;
    if (named) {
        namedBus = std::async(std::launch::async,
                              [&named, deadline] { return screenReaderBusAt(*named, deadline); });
    }
    std::optional<BoundedBusClient> session;
    bool sessionSilent = false;
    if (const auto address = sessionBusAddress()) {
        Outcome outcome;
        std::tie(outcome, session) = BoundedBusClient::connect(*address, deadline);
        sessionSilent = outcome == Outcome::Silent;
    }
    std::optional<ScreenReaderBus> throughLauncher = ScreenReaderBus::None;
    std::string launchersBus;
    if (session) {
        throughLauncher = accessibilityThroughSessionBus(*session, deadline, launchersBus);
    }
    const ScreenReaderBus namedFound = named ? namedBus.get() : ScreenReaderBus::None;
    const bool namedSilent = namedFound == ScreenReaderBus::Silent;
    const bool namedAnswers = named && !namedSilent;
    // With a named bus that answers, the toolkit never asks the launcher.
    const bool launcherSilent = !namedAnswers && !throughLauncher.has_value();
    const bool registrySilent = namedAnswers ? namedFound == ScreenReaderBus::RegistrySilent
                                             : throughLauncher == ScreenReaderBus::RegistrySilent;

    if (sessionSilent) {
        check.keepFromToolkit(check.session_, noBusAddress, "the session bus does not answer");
    } else if (launcherSilent) {
        check.keepFromToolkit(check.session_, noBusAddress,
                              "the desktop's accessibility service does not answer");
    }
    if (namedSilent) {
        check.keepFromToolkit(check.accessibility_, nullptr,
                              "the accessibility bus does not answer");
    }
    if (registrySilent) {
        check.keepFromToolkit(check.accessibility_, noBusAddress,
                              "the desktop's accessibility registry does not answer");
    }
    if (!namedAnswers && !check.session_.replaced && throughLauncher == ScreenReaderBus::Answers &&
        bridgeAsksLauncherWhenItsStatusChanges()) {
        check.giveToolkit(check.accessibility_, launchersBus.c_str());
    }
    if (check.unresponsive_) {
        const bool screenReaderLost =
            registrySilent || (!namedAnswers && (check.session_.replaced ||
                                                 throughLauncher != ScreenReaderBus::Answers));
        std::fprintf(stderr, "knights-tour: %s; the game runs without %s.\n",
                     check.unresponsive_->c_str(),
                     screenReaderLost ? "it, and without screen-reader support" : "it");
    }
    return check;
}

void DesktopBusCheck::giveToolkit(BusVariable& bus, const char* address) {
    if (!bus.replaced) {
        bus.replaced = true;
        bus.value = environment(bus.name);
    }
    if (address != nullptr) {
        ::setenv(bus.name, address, 1);
    } else {
        ::unsetenv(bus.name);
    }
}

// The toolkit finds no session bus at the address left for it. Without the
// accessibility bus's variable it asks the launcher on the session bus for
// one; with an address that fails at once, its screen-reader bridge stays
// off and never asks the launcher, and the session bus is kept for the rest
// of the game.
void DesktopBusCheck::keepFromToolkit(BusVariable& bus, const char* address, const char* why) {
    giveToolkit(bus, address);
    unresponsive_ = unresponsive_ ? *unresponsive_ + "; " + why : std::string(why);
}

void DesktopBusCheck::afterToolkitStarted() const {
    if (!session_.replaced && !accessibility_.replaced) {
        return;
    }
    // The toolkit connects to the session bus once, when first asked for it,
    // and so does the screen-reader bridge: both now, while the toolkit still
    // sees the environment made for it.
    (void)QDBusConnection::sessionBus();
    (void)QAccessible::isActive();
    // The toolkit's own threads run now: its environment lock is taken.
    for (const BusVariable* bus : {&session_, &accessibility_}) {
        if (!bus->replaced) {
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
