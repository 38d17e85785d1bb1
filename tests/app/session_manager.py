"""Stands in for GNOME's session manager (gnome-session) while GNOME Shell
runs under test, in the part of it that orders a session's start: the shell's
compositor hands the session manager each display it opens (its Wayland
display, its X display and that display's authority file, through
org.gnome.SessionManager.Setenv) before the shell starts any program of its
own, and the session manager hands each on to the session bus before it
answers. So whatever the bus starts on demand from then on (the desktop
portal above all) opens the shell's displays, as in a player's session. Its
name on the bus is there as in a session too: a GTK application looks for
it, and asks for the desktop portal's inhibitor only where there is none.

Usage: session_manager.py   (run by desktop_test.sh; it ends when killed)
Each variable handed over is printed as NAME=VALUE, each other call as
"not answered: METHOD from SENDER"."""

import sys

from gi.repository import Gio, GLib

INTERFACE = Gio.DBusNodeInfo.new_for_xml("""
<node>
  <interface name="org.gnome.SessionManager">
    <method name="Setenv">
      <arg type="s" name="variable" direction="in"/>
      <arg type="s" name="value" direction="in"/>
    </method>
  </interface>
</node>
""").interfaces[0]


def hand_to_the_bus(bus, name, value):
    """The variable set for every program the session bus starts from now
    on; the bus has it once this returns."""
    bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                  "UpdateActivationEnvironment", GLib.Variant("(a{ss})", ({name: value},)),
                  None, Gio.DBusCallFlags.NONE, 10000, None)


def on_call(bus, sender, _path, _interface, method, parameters, invocation):
    if method != "Setenv":
        print("not answered: %s from %s" % (method, sender), flush=True)
        invocation.return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", method)
        return
    name, value = parameters.unpack()
    try:
        hand_to_the_bus(bus, name, value)
    except GLib.Error as error:
        invocation.return_gerror(error)
        return
    print("%s=%s" % (name, value), flush=True)
    invocation.return_value(None)


def main():
    loop = GLib.MainLoop()
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.register_object("/org/gnome/SessionManager", INTERFACE, on_call, None, None)

    def lost(_bus, _name):
        print("FAIL: the name org.gnome.SessionManager is taken", file=sys.stderr)
        loop.quit()

    Gio.bus_own_name_on_connection(bus, "org.gnome.SessionManager",
                                   Gio.BusNameOwnerFlags.DO_NOT_QUEUE, None, lost)
    loop.run()
    sys.exit(1)


if __name__ == "__main__":
    main()
