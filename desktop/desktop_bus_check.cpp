#include "desktop_bus_check.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <QDesktopServices>
#include <QString>
#include <QVersionNumber>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <variant>
#include <vector>

#include "child_reports.h"
#include "mail_link_opener.h"

namespace desktop {
namespace {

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

// ---- In the child processes: libdbus, on private connections only ----
//
// Why child processes, not a worker thread left behind when the time is up:
// libdbus 1.14's dbus_bus_register holds its process-wide bus_datas lock
// across its Hello, which waits for ever on a bus that never authenticates;
// a thread left there would hang the toolkit's own registration with its
// session bus. A child holds nothing of ours: it is killed and reaped, and
// its locks and sockets go with it. What it costs, measured here (2 CPUs,
// busy) in a process with Qt loaded, 200 runs against a working session
// bus (connect, Hello, one call): 0.26 ms at the median on a thread, 0.69 ms
// in a child with the fork, the pipe and the wait; well within the
// start-up's noise. And the check runs while the program has one thread, so
// the child may call anything.
//
// Each child reports what it learns as it learns it; whatever it has not
// said when it is killed did not answer in time.

using Value = std::variant<std::string, bool>;

// Only the Unix-socket entries of an address, as the toolkit would try them:
// libdbus must never be given an address that starts a bus (autolaunch:).
std::string unixSocketEntries(const std::string& address) {
    DBusAddressEntry** entries = nullptr;
    int count = 0;
    if (!dbus_parse_address(address.c_str(), &entries, &count, nullptr)) {
        return {};
    }
    std::string kept;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(dbus_address_entry_get_method(entries[i]), "unix") != 0) {
            continue;
        }
        for (const char* key : {"path", "abstract"}) {
            if (const char* value = dbus_address_entry_get_value(entries[i], key)) {
                char* escaped = dbus_address_escape_value(value);
                kept += (kept.empty() ? "unix:" : ";unix:") + std::string(key) + "=" + escaped;
                dbus_free(escaped);
            }
        }
    }
    dbus_address_entries_free(entries);
    return kept;
}

// A private connection that has said Hello, or none when the bus fails at
// once. Never closed: the child ends with it.
DBusConnection* connectTo(const std::string& address) {
    const std::string usable = unixSocketEntries(address);
    if (usable.empty()) {
        return nullptr;
    }
    DBusConnection* bus = dbus_connection_open_private(usable.c_str(), nullptr);
    if (bus != nullptr && !dbus_bus_register(bus, nullptr)) {
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
        return nullptr;
    }
    return bus;
}

// The first value of the answer, a variant's content unwrapped; nothing for
// an error or a value of another type. A call that is not answered does not
// return before the child is killed.
std::optional<Value> ask(DBusConnection* bus, const char* destination, const char* path,
                         const char* interface, const char* member,
                         std::initializer_list<const char*> arguments = {}) {
    DBusMessage* call = dbus_message_new_method_call(destination, path, interface, member);
    for (const char* argument : arguments) {
        dbus_message_append_args(call, DBUS_TYPE_STRING, &argument, DBUS_TYPE_INVALID);
    }
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(bus, call, DBUS_TIMEOUT_INFINITE, nullptr);
    dbus_message_unref(call);
    if (reply == nullptr) {
        return std::nullopt;
    }
    std::optional<Value> first;
    DBusMessageIter value;
    if (dbus_message_iter_init(reply, &value)) {
        if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_VARIANT) {
            DBusMessageIter content;
            dbus_message_iter_recurse(&value, &content);
            value = content;
        }
        const int type = dbus_message_iter_get_arg_type(&value);
        if (type == DBUS_TYPE_BOOLEAN) {
            dbus_bool_t flag = false;
            dbus_message_iter_get_basic(&value, &flag);
            first = Value(flag != 0);
        } else if (type == DBUS_TYPE_STRING || type == DBUS_TYPE_OBJECT_PATH) {
            const char* text = nullptr;
            dbus_message_iter_get_basic(&value, &text);
            first = Value(std::string(text));
        }
    }
    dbus_message_unref(reply);
    return first;
}

bool isTrue(const std::optional<Value>& answer) {
    return answer == Value(true);
}

// What a child says: single letters, an address up to its end of line.
constexpr char sessionAnswers = 's';
constexpr char sessionFailsAtOnce = 'u';
constexpr char launchersBusIs = 'l';  // followed by the address and '\n'
constexpr char noScreenReaderBus = 'n';
constexpr char screenReaderBusConnected = 'b';
constexpr char registryAnswers = 'a';

// Connects to the bus, then says whether it answered its Hello (connected)
// or failed at once (failed).
DBusConnection* connectAndSay(const std::string& address, const ChildReport& report, char connected,
                              char failed) {
    DBusConnection* bus = connectTo(address);
    report.say(std::string(1, bus != nullptr ? connected : failed));
    return bus;
}

// The toolkit's screen-reader bridge registers the game with the registry on
// the accessibility bus, waiting 25 s for each of several answers. Asked here
// only whether it is alive, which registers nothing: a registry not running
// yet is left to be started for the toolkit, as it would be.
void askScreenReaderBus(const std::string& address, const ChildReport& report) {
    DBusConnection* accessibility =
        connectAndSay(address, report, screenReaderBusConnected, noScreenReaderBus);
    if (accessibility == nullptr) {
        return;
    }
    const char* registry = "org.a11y.atspi.Registry";
    if (isTrue(ask(accessibility, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                   "org.freedesktop.DBus", "NameHasOwner", {registry}))) {
        ask(accessibility, registry, "/org/a11y/atspi/registry", "org.freedesktop.DBus.Peer",
            "Ping");
    }
    report.say(std::string(1, registryAnswers));
}

std::optional<Value> accessibilityStatus(DBusConnection* session, const char* property) {
    return ask(session, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
               {"org.a11y.Status", property});
}

// The questions the toolkit asks the accessibility launcher on the session
// bus, in its order: is the launcher there, may a screen reader listen, where
// is the accessibility bus; then it connects to that bus.
void askThroughSessionBus(const std::string& address, const ChildReport& report) {
    DBusConnection* session = connectAndSay(address, report, sessionAnswers, sessionFailsAtOnce);
    if (session == nullptr) {
        return;
    }
    const std::string none(1, noScreenReaderBus);
    if (!isTrue(ask(session, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                    "org.freedesktop.DBus", "NameHasOwner", {"org.a11y.Bus"}))) {
        report.say(none);
        return;
    }
    const bool enabled = std::getenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != nullptr ||
                         isTrue(accessibilityStatus(session, "ScreenReaderEnabled")) ||
                         isTrue(accessibilityStatus(session, "IsEnabled"));
    if (!enabled) {
        report.say(none);
        return;
    }
    const auto busAddress =
        ask(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress");
    const auto* text = busAddress ? std::get_if<std::string>(&*busAddress) : nullptr;
    if (text == nullptr) {
        report.say(none);
        return;
    }
    report.say(launchersBusIs + *text + '\n');
    askScreenReaderBus(*text, report);
}

// ---- In the game: what the children's reports mean ----

// What the toolkit finds of the screen reader's bus.
enum class ScreenReaderBus {
    None,            // no bus, or no screen reader listens
    Answers,         // the bus answers, and so does its registry if one runs
    RegistrySilent,  // the bus answers; the registry owns its name and does not
    Silent,          // the bus does not answer
};

ScreenReaderBus screenReaderBusFrom(std::string_view report) {
    if (report.find(noScreenReaderBus) != std::string_view::npos) {
        return ScreenReaderBus::None;
    }
    if (report.find(registryAnswers) != std::string_view::npos) {
        return ScreenReaderBus::Answers;
    }
    return report.find(screenReaderBusConnected) != std::string_view::npos
               ? ScreenReaderBus::RegistrySilent
               : ScreenReaderBus::Silent;
}

// What the toolkit would find through the session bus's launcher.
struct ThroughSessionBus {
    bool sessionSilent = false;
    // Nothing when the launcher or the bus it names does not answer in time.
    std::optional<ScreenReaderBus> found = ScreenReaderBus::None;
    std::string launchersBus;
};

ThroughSessionBus throughSessionBusFrom(std::string_view report) {
    ThroughSessionBus through;
    if (report.empty()) {
        through.sessionSilent = true;
        return through;
    }
    if (report[0] != sessionAnswers) {
        return through;
    }
    report.remove_prefix(1);
    if (report.empty()) {
        through.found = std::nullopt;
    } else if (report[0] == launchersBusIs) {
        const std::size_t end = report.find('\n');
        if (end == std::string_view::npos) {
            through.found = std::nullopt;  // killed half-way through the address
            return through;
        }
        through.launchersBus = std::string(report.substr(1, end - 1));
        const ScreenReaderBus found = screenReaderBusFrom(report.substr(end + 1));
        through.found =
            found == ScreenReaderBus::Silent ? std::nullopt : std::optional<ScreenReaderBus>(found);
    }
    return through;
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
    const auto sessionAddress = sessionBusAddress();
    std::vector<ChildTask> tasks;
    if (named) {
        tasks.emplace_back(
            [&named](const ChildReport& report) { askScreenReaderBus(*named, report); });
    }
    if (sessionAddress) {
        tasks.emplace_back([&sessionAddress](const ChildReport& report) {
            askThroughSessionBus(*sessionAddress, report);
        });
    }
    const std::vector<std::string> reports = reportsWithin(tasks, deadline);
    const ScreenReaderBus namedFound =
        named ? screenReaderBusFrom(reports.front()) : ScreenReaderBus::None;
    const ThroughSessionBus session =
        sessionAddress ? throughSessionBusFrom(reports.back()) : ThroughSessionBus{};
    const std::optional<ScreenReaderBus> throughLauncher = session.found;
    const bool namedSilent = namedFound == ScreenReaderBus::Silent;
    const bool namedAnswers = named && !namedSilent;
    // With a named bus that answers, the toolkit never asks the launcher.
    const bool launcherSilent = !namedAnswers && !throughLauncher.has_value();
    const bool registrySilent = namedAnswers ? namedFound == ScreenReaderBus::RegistrySilent
                                             : throughLauncher == ScreenReaderBus::RegistrySilent;

    if (session.sessionSilent) {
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
        check.giveToolkit(check.accessibility_, session.launchersBus.c_str());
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

// Written while the program has one thread: the toolkit has not started.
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

// The mail program is the one program the game starts, through the toolkit's
// mail link, which starts the desktop's opener (xdg-open) with the game's own
// environment. When the check changed a bus variable, a handler of the
// toolkit's own (QDesktopServices::setUrlHandler) starts the same opener
// with the player's values instead: a mail program given the address that
// fails at once would lose its session bus and its screen reader, and the
// game's environment is never written again once the toolkit runs. When
// nothing changed, the toolkit opens the link itself, as usual.
void DesktopBusCheck::giveStartedProgramsThePlayersBuses() const {
    std::vector<PlayersValue> players;
    for (const BusVariable* bus : {&session_, &accessibility_}) {
        if (bus->replaced) {
            players.push_back({QString::fromLatin1(bus->name), bus->value});
        }
    }
    if (!players.empty()) {
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"),
                                        new MailLinkOpener(std::move(players)), "open");
    }
}

}  // namespace desktop
