"""The desktop portal's settings, standing in for the desktop's own portal
(xdg-desktop-portal-kde), which tells the programs running when the player
picks another colour scheme in Plasma's settings.

It owns org.freedesktop.portal.Desktop on the session bus and prints "ready";
it has no values of its own to read (the desktop's files hold them); for each
line "NAMESPACE KEY VALUE" on its standard input it sends the Settings
interface's SettingChanged with that string value and prints "told KEY"."""

import sys

from gi.repository import Gio, GLib

PATH = "/org/freedesktop/portal/desktop"
INTERFACE = "org.freedesktop.portal.Settings"
NODE = Gio.DBusNodeInfo.new_for_xml("""
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="v" direction="out"/>
    </method>
    <method name="ReadOne">
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="v" direction="out"/>
    </method>
    <method name="ReadAll">
      <arg type="as" direction="in"/><arg type="a{sa{sv}}" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s"/><arg type="s"/><arg type="v"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>""")

loop = GLib.MainLoop()
connection = None


def called(_connection, _sender, _path, _interface, method, _parameters, invocation):
    if method == "ReadAll":
        invocation.return_value(GLib.Variant("(a{sa{sv}})", ({},)))
    else:
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound",
                                     "the desktop's files hold it")


def property_read(*_):
    return GLib.Variant("u", 2)


def bus_acquired(bus, _name):
    global connection
    connection = bus
    bus.register_object(PATH, NODE.interfaces[0], called, property_read, None)


def name_acquired(_bus, _name):
    print("ready", flush=True)


def name_lost(_bus, _name):
    print("the name is another's", flush=True)
    loop.quit()


def line_read(_source, _condition):
    line = sys.stdin.readline()
    if not line:
        loop.quit()
        return False
    namespace, key, value = line.split()
    connection.emit_signal(None, PATH, INTERFACE, "SettingChanged",
                           GLib.Variant("(ssv)", (namespace, key, GLib.Variant("s", value))))
    connection.flush_sync(None)
    print("told %s" % key, flush=True)
    return True


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop",
                 Gio.BusNameOwnerFlags.NONE, bus_acquired, name_acquired, name_lost)
GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, line_read)
loop.run()
