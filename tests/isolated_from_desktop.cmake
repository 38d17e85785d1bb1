# Read by ctest before it runs any test: no test reaches the desktop it is run
# from, not its display, not its session or accessibility bus, and, the
# session bus's address naming no bus, nothing the machine would start on
# demand for a missing one (dbus-launch on the display). The tests that start
# the game make their own X server or compositor and their own session bus.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{XAUTHORITY})
unset(ENV{AT_SPI_BUS_ADDRESS})
set(ENV{DBUS_SESSION_BUS_ADDRESS} "unix:path=/nonexistent/no-session-bus")
