#include "desktop_bus_check.h"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <QLibraryInfo>
#include <QVersionNumber>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "bus_reports.h"
#include "bus_verdicts.h"
#include "child_reports.h"
#include "mail_link_opener.h"

namespace desktop {
namespace {

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::optional<std::string>(value) : std::nullopt;
}

// Where the toolkit's D-Bus library looks for the session bus: the address in
// the environment, else the runtime directory's (else it starts one, which answers).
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

// ---- In the children: libdbus, on private connections only. Each says each
// step as it reaches it: what it has not said when killed did not answer.

void say(const ChildReport& report, Reached step) {
    report.say(stepLine(step));
}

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
// once; said either way. Never closed: the child ends with it.
DBusConnection* connectTo(const std::string& address, const ChildReport& report) {
    const std::string usable = unixSocketEntries(address);
    DBusConnection* bus =
        usable.empty() ? nullptr : dbus_connection_open_private(usable.c_str(), nullptr);
    const bool answered = bus != nullptr && dbus_bus_register(bus, nullptr);
    say(report, answered ? Reached::Hello : Reached::FailsAtOnce);
    return answered ? bus : nullptr;
}

// Asks, waiting until the child is killed. The answer's first value, a
// variant's content unwrapped: a boolean true as "1", a string as it is, or "".
std::string ask(DBusConnection* bus, const char* destination, const char* path,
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
        return {};
    }
    DBusMessageIter value;
    dbus_message_iter_init(reply, &value);  // INVALID as its type when there is none
    if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_VARIANT) {
        DBusMessageIter content;
        dbus_message_iter_recurse(&value, &content);
        value = content;
    }
    const int type = dbus_message_iter_get_arg_type(&value);
    DBusBasicValue basic{};
    if (type == DBUS_TYPE_BOOLEAN || type == DBUS_TYPE_STRING) {
        dbus_message_iter_get_basic(&value, &basic);
    }
    const std::string first = type == DBUS_TYPE_STRING ? basic.str : basic.bool_val ? "1" : "";
    dbus_message_unref(reply);
    return first;
}

bool owned(DBusConnection* bus, const char* name) {
    return ask(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
               "NameHasOwner", {name}) == "1";
}

bool accessibilityStatus(DBusConnection* session, const char* property) {
    return ask(session, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
               {"org.a11y.Status", property}) == "1";
}

// The toolkit's bridge registers the game with the registry, waiting 25 s an
// answer. Pinged here only if it runs: that registers and starts nothing.
void askScreenReaderBus(const std::string& address, const ChildReport& report) {
    DBusConnection* accessibility = connectTo(address, report);
    if (accessibility == nullptr) {
        return;
    }
    const char* registry = "org.a11y.atspi.Registry";
    if (owned(accessibility, registry)) {
        ask(accessibility, registry, "/org/a11y/atspi/registry", "org.freedesktop.DBus.Peer",
            "Ping");
    }
    say(report, Reached::Everything);
}

// Reported as the session bus's steps, the last of them with the address when
// the launcher names a bus, then that bus's steps.
void askThroughSessionBus(const std::string& address, const ChildReport& report) {
    DBusConnection* session = connectTo(address, report);
    if (session == nullptr) {
        return;
    }
    // As the toolkit asks: is the launcher there, may a screen reader listen, where.
    const bool listens = owned(session, "org.a11y.Bus") &&
                         (std::getenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON") != nullptr ||
                          accessibilityStatus(session, "ScreenReaderEnabled") ||
                          accessibilityStatus(session, "IsEnabled"));
    const std::string screenReaderBus =
        listens ? ask(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress") : "";
    if (screenReaderBus.empty()) {
        say(report, Reached::Everything);
        return;
    }
    report.say(launchersBusLine(screenReaderBus));
    askScreenReaderBus(screenReaderBus, report);
}

// Children, not a thread left behind: libdbus 1.14 holds a process-wide lock
// across the Hello of dbus_bus_register, which waits for ever on a bus that
// never authenticates and would hang the toolkit's own registration. A killed
// child takes its locks with it, for 0.4 ms more than a thread (median of 200
// runs). The buses are asked side by side: one silent bus uses up no other's time.
BusesLearned askTheBuses(Clock::time_point deadline) {
    const auto named = environment("AT_SPI_BUS_ADDRESS");
    const auto session = sessionBusAddress();
    std::vector<ChildTask> tasks;
    if (named) {
        tasks.emplace_back(
            [&named](const ChildReport& report) { askScreenReaderBus(*named, report); });
    }
    if (session) {
        tasks.emplace_back(
            [&session](const ChildReport& report) { askThroughSessionBus(*session, report); });
    }
    const ChildReports reports = reportsWithin(tasks, deadline);
    BusesLearned learned;
    if (named) {
        learned.namedBus = reachedOnBus(reports.said.front());
    }
    if (session) {
        learnThroughSessionBus(reports.said.back(), learned);
    }
    learned.whyUnchecked = reports.whyNotStarted;
    learned.toolkitAsksLauncherAgain = QLibraryInfo::version() >= QVersionNumber(6, 8);
    return learned;
}

}  // namespace

DesktopBusCheck DesktopBusCheck::beforeToolkitStarts(std::chrono::milliseconds within) {
    const BusVerdicts verdicts = busVerdicts(askTheBuses(Clock::now() + within));
    DesktopBusCheck check;
    if (verdicts.sessionBus || verdicts.accessibilityBus) {
        check.players_ = QProcessEnvironment::systemEnvironment();
    }
    // Written while the program has one thread: the toolkit has not started.
    for (auto [name, value] : {std::pair{"DBUS_SESSION_BUS_ADDRESS", &verdicts.sessionBus},
                               std::pair{"AT_SPI_BUS_ADDRESS", &verdicts.accessibilityBus}}) {
        if (*value && (*value)->empty()) {
            ::unsetenv(name);
        } else if (*value) {
            ::setenv(name, (*value)->c_str(), 1);
        }
    }
    check.said_ = verdicts.line;
    if (verdicts.line) {
        std::fprintf(stderr, "%s\n", verdicts.line->c_str());
    }
    return check;
}

// The mail program, the one program the game starts, would lose its session
// bus and screen reader to an address that fails at once: it gets the player's.
void DesktopBusCheck::giveStartedProgramsThePlayersBuses() const {
    if (players_) {
        new MailLinkOpener(*players_);
    }
}

}  // namespace desktop
