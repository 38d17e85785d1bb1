"""Reads the game's windows as GNOME Shell sees them, through the shell's own
script interface (org.gnome.Shell.Eval, open in its unsafe mode), and checks
what the player's desktop makes of them: the kind of window, its owner, its
title-bar boxes, its place, and the application the top bar names.

Usage: shell_windows.py CHECK [ARG...]   (run by desktop_test.sh)
  started                      waits for the shell to finish starting
  display                      prints the X display the shell offers and
                               its authority file
  main                         the main window is the launcher's application
  dialog TITLE screen|owner    a dialog of the main window, placed so
  refusal TITLE                the second start's message box, alone
  close TITLE                  asks the window to close, as its close box does
  close_box TITLE              the window's title bar shows its close box
  scale FACTOR                 sets the screen's scale, as its settings do

Each check prints what it saw and ends with status 0, or prints the fault and
ends with status 1. Every wait has a deadline."""

import json
import os
import sys
import time

import gi
from gi.repository import Gio, GLib

LAUNCHER = "org.example.knightstour.desktop"
APP_NAME = "Ход конём"
DIALOG_TYPES = {"DIALOG", "MODAL_DIALOG"}

# One entry a window the shell manages, the shell's own left out.
WINDOWS = """
(() => {
  const tracker = imports.gi.Shell.WindowTracker.get_default();
  const Meta = imports.gi.Meta;
  const rect = r => [r.x, r.y, r.width, r.height];
  const type = t => Object.keys(Meta.WindowType).find(k => Meta.WindowType[k] === t);
  return JSON.stringify(global.get_window_actors().map(a => a.meta_window)
    .filter(w => w.get_wm_class() !== 'Gnome-shell')
    .map(w => {
      const app = tracker.get_window_app(w);
      const owner = w.get_transient_for();
      return {
        id: w.get_id(), title: w.get_title(), pid: w.get_pid(),
        type: type(w.get_window_type()),
        owner: owner ? owner.get_id() : null,
        minimise: w.can_minimize(), maximise: w.can_maximize(), close: w.can_close(),
        frame: rect(w.get_frame_rect()),
        monitor: rect(global.display.get_monitor_geometry(w.get_monitor())),
        workarea: rect(w.get_work_area_current_monitor()),
        client: w.get_client_type() === Meta.WindowClientType.WAYLAND ? 'wayland' : 'x11',
        wm_class: w.get_wm_class(), app: app ? app.get_id() : null,
        app_name: app ? app.get_name() : null, hidden: w.is_hidden(),
      };
    }));
})()
"""


class Fault(Exception):
    pass


def shell_eval(script):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.gnome.Shell", "/org/gnome/Shell", "org.gnome.Shell", "Eval",
                          GLib.Variant("(s)", (script,)), GLib.VariantType("(bs)"),
                          Gio.DBusCallFlags.NONE, 10000, None)
    ok, result = reply.unpack()
    if not ok:
        raise Fault("the shell refused the script: %s" % result)
    return result


def wait_for(what, condition, seconds=30):
    deadline = time.monotonic() + seconds
    while True:
        try:
            result = condition()
        except (GLib.Error, Fault):  # the shell still starting, a window going
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise Fault("waited %d s for %s" % (seconds, what))
        time.sleep(0.1)


def windows():
    return json.loads(json.loads(shell_eval(WINDOWS)))


def shown(title):
    found = [w for w in windows() if w["title"] == title and not w["hidden"]]
    return found[0] if found else None


def window(title):
    return wait_for("a window titled %r" % title, lambda: shown(title))


def centre(rect):
    x, y, w, h = rect
    return (2 * x + w, 2 * y + h)  # doubled, to stay in whole pixels


def centred_on(rect, areas):
    """Within 2 pixels of the centre of one of the areas."""
    cx, cy = centre(rect)
    return any(abs(cx - ax) <= 4 and abs(cy - ay) <= 4 for ax, ay in map(centre, areas))


def the_launchers(w):
    if w["app"] != LAUNCHER or w["app_name"] != APP_NAME:
        raise Fault("the top bar names %r (application %r, class %r, a %s client), not the "
                    "launcher's %r" % (w["app_name"], w["app"], w["wm_class"], w["client"],
                                       APP_NAME))


def main_window():
    found = wait_for("the main window", lambda: [
        w for w in windows() if w["type"] == "NORMAL" and w["owner"] is None
        and not w["hidden"] and w["title"].strip() == ""])
    return found[0]


def check_main():
    w = main_window()
    the_launchers(w)
    print("main window: %s" % w)


def check_dialog(title, place):
    main = main_window()
    w = window(title)
    faults = []
    if w["type"] not in DIALOG_TYPES:
        faults.append("is a %s window" % w["type"])
    if w["owner"] != main["id"]:
        faults.append("belongs to window %s, not to the main window %s" % (w["owner"], main["id"]))
    if w["minimise"] or w["maximise"]:
        faults.append("can be minimised (%s) or maximised (%s)" % (w["minimise"], w["maximise"]))
    if not w["close"]:
        faults.append("has no close box")
    areas = [main["frame"]] if place == "owner" else [w["monitor"], w["workarea"]]
    if not centred_on(w["frame"], areas):
        faults.append("stands at %s, not centred on its %s %s" % (w["frame"], place, areas))
    try:
        the_launchers(w)
    except Fault as fault:
        faults.append(str(fault))
    if faults:
        raise Fault("%r %s (main window %s)" % (title, "; ".join(faults), main["frame"]))
    print("%r: %s" % (title, w))


def check_refusal(title):
    w = window(title)
    faults = []
    if w["type"] not in DIALOG_TYPES:
        faults.append("is a %s window" % w["type"])
    if w["minimise"] or w["maximise"]:
        faults.append("can be minimised (%s) or maximised (%s)" % (w["minimise"], w["maximise"]))
    if not w["close"]:
        faults.append("has no close box")
    try:
        the_launchers(w)
    except Fault as fault:
        faults.append(str(fault))
    if faults:
        raise Fault("the refusal %s" % "; ".join(faults))
    print("refusal: %s" % w)


def check_close(title):
    w = window(title)
    shell_eval("global.get_window_actors().map(a => a.meta_window)"
               ".find(w => w.get_id() === %d)?.delete(global.get_current_time())" % w["id"])
    wait_for("%r to close" % title, lambda: shown(title) is None)
    print("%r closed" % title)


def check_started():
    """The shell answers for its windows. Its start-up animation may still
    run: it waits for frames a loaded machine is slow to draw, and the windows
    are managed before it ends (each check waits for the windows it reads)."""
    wait_for("the shell to start",
             lambda: shell_eval("typeof global.get_window_actors") == '"function"', 60)
    print("the shell has started")


def check_display():
    for name in ("DISPLAY", "XAUTHORITY"):
        print(json.loads(shell_eval("GLib.getenv('%s')" % name)))


def screenshot(path):
    """The whole screen as the shell draws it, into the PNG file at PATH: the
    desktop as a player has it, out of the overview the shell starts in and
    without its banners. Gives the file written."""
    shell_eval("Main.messageTray.bannerBlocked = true; Main.overview.hide(); true")
    wait_for("the overview to close",
             lambda: json.loads(shell_eval("!Main.overview.visible && !Main.overview.animationInProgress")))
    time.sleep(1)  # the last frame of the closing animation drawn
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                          "org.gnome.Shell.Screenshot", "Screenshot",
                          GLib.Variant("(bbs)", (False, False, path)), GLib.VariantType("(bs)"),
                          Gio.DBusCallFlags.NONE, 30000, None)
    ok, written = reply.unpack()
    if not ok:
        raise Fault("the shell took no screenshot into %s" % path)
    return written


def take_screenshot(path):
    print(screenshot(path))


def check_close_box(title):
    """The close box drawn at the right end of the window's title bar, by the
    shell or by the toolkit: its dark cross on the light bar, read from the
    screen's pixels. Being able to close (check_dialog) is not being shown to:
    the toolkit's own title bars draw only the buttons GNOME's layout names,
    which its desktop portal gives."""
    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf

    def dark_and_light_pixels():
        x, y, width, _ = window(title)["frame"]
        path = screenshot(os.path.join(os.environ.get("TMPDIR", "/tmp"), "close-box.png"))
        box = GdkPixbuf.Pixbuf.new_from_file(path).new_subpixbuf(x + width - 56, y + 2, 52, 34)
        pixels, stride, channels = box.get_pixels(), box.get_rowstride(), box.get_n_channels()
        sums = [sum(pixels[row * stride + col * channels + c] for c in range(3))
                for row in range(34) for col in range(52)]
        return sum(1 for v in sums if v < 3 * 110), sum(1 for v in sums if v > 3 * 200)

    seen = []

    def shown():
        # A cross on a bar that is mostly light: not the board behind a
        # dialog that is still opening.
        dark, light = dark_and_light_pixels()
        seen.append(dark)
        return dark >= 12 and light >= 52 * 34 // 2

    try:
        # The toolkit draws its buttons once the portal has answered it.
        wait_for("%r's close box" % title, shown, 20)
    except Fault:
        raise Fault("%r shows no close box at the right of its title bar (%d dark pixels)"
                    % (title, seen[-1] if seen else 0)) from None
    print("%r shows its close box (%d dark pixels)" % (title, seen[-1]))


def set_scale(factor):
    """The one monitor at FACTOR times its logical size, as the display
    settings set it (for this session only)."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def display_config(method, arguments, reply_type):
        return bus.call_sync("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                             "org.gnome.Mutter.DisplayConfig", method, arguments,
                             GLib.VariantType(reply_type) if reply_type else None,
                             Gio.DBusCallFlags.NONE, 10000, None).unpack()

    serial, monitors, _, _ = display_config("GetCurrentState", None,
                                            "(ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv})")
    (connector, _, _, _), modes, _ = monitors[0]
    mode, scales = next((m[0], m[5]) for m in modes if m[6].get("is-current"))
    factor = float(factor)
    if factor not in scales:
        raise Fault("the monitor takes the scales %s, not %s" % (scales, factor))
    display_config("ApplyMonitorsConfig",
                   GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})",
                                (serial, 1, [(0, 0, factor, 0, True, [(connector, mode, {})])], {})),
                   None)
    wait_for("the scale %s" % factor, lambda: json.loads(shell_eval(
        "global.display.get_monitor_scale(0)")) == factor)
    print("the screen at %s times" % factor)


def main():
    checks = {
        "screenshot": take_screenshot,
        "started": check_started,
        "display": check_display,
        "main": check_main,
        "dialog": check_dialog,
        "refusal": check_refusal,
        "close": check_close,
        "close_box": check_close_box,
        "scale": set_scale,
    }
    try:
        checks[sys.argv[1]](*sys.argv[2:])
    except Fault as fault:
        print("FAIL: %s" % fault, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
