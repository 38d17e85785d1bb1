"""Drives the running game over the accessibility bus, as a screen reader does:
it finds widgets by their role and name and presses them with their actions.

Usage: screen_reader.py PID CHECK [ARG...]   (run by session_test.sh)

Each check prints what it does and ends with status 0, or prints the fault and
ends with status 1. Every wait has a deadline; nothing waits longer."""

import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

# A square by its row and column, named column first ("3 2").
SQUARE = "{1} {0}"
KNIGHT = "конь"
OFFERED = "можно пойти"
MENUS = {
    "format": ("Опции", "Доска", "Фотмат"),
    "colour": ("Опции", "Доска", "Цвет"),
    "knight": ("Опции", "Конь"),
}
MENU_ITEM_ROLES = {
    pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM,
}
# A press is taken at once or never: the game handles the action before it
# answers the call, and a pressed button clicks 100 ms later. What has not
# happened this long after a press does not happen.
SETTLE = 0.5


class Fault(Exception):
    pass


def wait_for(what, condition, seconds=10):
    deadline = time.monotonic() + seconds
    while True:
        try:
            result = condition()
        except Exception:  # a window may be going while it is read
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise Fault("waited %d s for %s" % (seconds, what))
        time.sleep(0.05)
        while GLib.MainContext.default().iteration(False):  # events listened for
            pass


def application(pid):
    """The game's entry on the bus, read afresh on every access."""

    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                return app
        return None

    app = wait_for("process %d on the accessibility bus" % pid, find, 30)
    # No event loop runs here to keep a cache up to date: never cache.
    Atspi.Accessible.set_cache_mask(app, Atspi.Cache.NONE)
    return app


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def descendants(node):
    found = []
    todo = [node]
    while todo:
        current = todo.pop()
        for child in children(current):
            if child is not None:
                found.append(child)
                todo.append(child)
    return found


def states(node):
    return node.getState()


def showing_windows(app):
    """The application's windows on screen; one being destroyed while this
    reads them is left out."""
    found = []
    for window in children(app):
        try:
            if window is not None and states(window).contains(pyatspi.STATE_SHOWING):
                found.append((window, window.name))
        except Exception:
            pass
    return [window for window, _ in found]


def available(node):
    """Reads as a screen reader reads an enabled control."""
    state = states(node)
    return state.contains(pyatspi.STATE_ENABLED) and state.contains(pyatspi.STATE_SENSITIVE)


def sensitivity_changes():
    """The game's announcements from now on that a control became sensitive
    (True) or insensitive (False), as (name, sensitive); a screen reader that
    keeps the states it has read learns of a change only so."""
    heard = []
    listener = Atspi.EventListener.new(
        lambda event: heard.append((event.source.name, bool(event.detail1))))
    listener.register("object:state-changed:sensitive")
    return heard, listener  # keep the listener, or it stops listening


def reset_button(app):
    return [n for n in descendants(main_window(app)) if n.name == "Сброс"][0]


def window_named(app, name):
    for window in showing_windows(app):
        if window.name == name:
            return window
    return None


def press(node, action="Press"):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        raise Fault("%r offers no %s action, only %s" % (node.name, action, names))
    actions.doAction(names.index(action))


def try_press(node):
    """Presses the node if it offers a Press action; a disabled button offers
    none. Says whether it did."""
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if "Press" in names:
        actions.doAction(names.index("Press"))
    return "Press" in names


def main_window(app):
    return wait_for("the main window", lambda: window_named(app, "Ход конём"))


def place_of(name):
    """A square's place, the start of its name ("3 2" of "3 2 можно пойти");
    any other control's whole name."""
    words = name.split()
    return " ".join(words[:2]) if words and words[0].isdigit() else name


def squares(app):
    """The board's push buttons, by their place."""
    by_name = {}
    for node in descendants(main_window(app)):
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.parent.name == "Доска":
            by_name[place_of(node.name)] = node
    if len(by_name) != 100:
        raise Fault("the main window shows %d squares, not 100" % len(by_name))
    return by_name


def square(board, place):
    return board[SQUARE.format(*place)]


def menu_item(app, path, caption):
    """An item of the menu bar, or one reached through the menus named in path."""
    bar = [n for n in children(main_window(app)) if n.getRole() == pyatspi.ROLE_MENU_BAR]
    if len(bar) != 1:
        raise Fault("no menu bar")
    node = bar[0]
    for name in path + (caption,):
        items = [n for n in descendants(node) if n.getRole() in MENU_ITEM_ROLES and n.name == name]
        if not items:
            raise Fault("no menu item %r under %r" % (name, node.name))
        node = items[0]
    return node


def tour():
    """A knight's tour of the 10 x 10 board from row 1, column 1: Warnsdorff's
    rule, backing up where it runs into a dead end."""
    jumps = [(1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2)]

    def targets(place, seen):
        row, col = place
        return [
            (row + dr, col + dc)
            for dr, dc in jumps
            if 1 <= row + dr <= 10 and 1 <= col + dc <= 10 and (row + dr, col + dc) not in seen
        ]

    path = [(1, 1)]
    seen = {(1, 1)}

    def extend():
        if len(path) == 100:
            return True
        options = sorted(targets(path[-1], seen), key=lambda p: len(targets(p, seen)))
        for place in options:
            path.append(place)
            seen.add(place)
            if extend():
                return True
            path.pop()
            seen.discard(place)
        return False

    if not extend():
        raise Fault("no tour found")
    return path


def square_state(node):
    """What a square's text says after its place: "можно пойти", "конь, ход 2,
    осталось 98"."""
    text = node.queryText()
    return text.getText(0, text.characterCount)[len(place_of(node.name)) + 1:]


def await_state(node, wanted, what):
    """Waits for the square's state to be wanted, or to start with it and go
    on after a comma ("конь, ход 2, …")."""
    wait_for("%s to read %r (it reads %r)" % (what, wanted, square_state(node)),
             lambda: square_state(node) == wanted or square_state(node).startswith(wanted + ","))


def play(board, places):
    """Presses each square and waits for the knight to stand on it; the first
    press, on the knight itself, offers the next square."""
    await_state(square(board, places[0]), KNIGHT, "the start square")
    press(square(board, places[0]))
    await_state(square(board, places[1]), OFFERED, "the first target")
    for number, place in enumerate(places[1:], start=2):
        press(square(board, place))
        await_state(square(board, place), KNIGHT, "move %d at %s" % (number, place))


def check_whole_tour(pid):
    app = application(pid)
    board = squares(app)
    places = tour()
    play(board, places)
    print("100 moves pressed")

    # Named by the last move, then by its title.
    named = "Ход 100 на %s. Победа!!!" % SQUARE.format(*places[-1])
    victory = wait_for("the victory dialog named %r" % named,
                       lambda: [w for w in showing_windows(app) if w.name == named])[0]
    if victory.getRole() != pyatspi.ROLE_DIALOG:
        raise Fault("the victory dialog is announced as %s" % victory.getRoleName())
    inside = {n.name: n for n in descendants(victory)}
    if "Поздравляю! Вы добились желаемого результата!!!" not in inside:
        raise Fault("the victory dialog says only %s" % sorted(inside))
    print("victory announced as %s with its message" % victory.getRoleName())

    press(inside["OK"])
    wait_for("the victory dialog to go", lambda: window_named(app, named) is None)
    # The main window takes presses again: the final square offers nothing
    # new, but Reset brings the knight back to the start.
    press(reset_button(app))
    await_state(square(board, (1, 1)), KNIGHT, "the start square after Reset")
    print("OK closes it and the board takes presses again")


def refused(app, board, dialog_title, heard):
    """With the dialog open, presses on a square and on every menu command
    change nothing."""
    dialog = wait_for("the dialog %r" % dialog_title, lambda: window_named(app, dialog_title))
    if dialog.getRole() != pyatspi.ROLE_DIALOG:
        raise Fault("%r is announced as %s" % (dialog_title, dialog.getRoleName()))

    # The squares and Reset read as unavailable, as a disabled window's do,
    # and say so when it changes.
    for node in (square(board, (1, 1)), reset_button(app)):
        wait_for("%r to read unavailable" % node.name, lambda: not available(node))
        wait_for("%r to announce it" % node.name,
                 lambda: (place_of(node.name), False) in [(place_of(n), s) for n, s in heard])
    if [name for name, _ in heard if place_of(name) == SQUARE.format(1, 2)]:
        raise Fault("a square that was not available announced a change")

    # Each is pressed if it offers the action at all; either way nothing may
    # come of it.
    target = square(board, (2, 3))
    colour = menu_item(app, MENUS["colour"], "Цвет 2")
    commands = [menu_item(app, (), command) for command in ("Правила", "О программе")]
    offered = [n.name for n in [square(board, (1, 1)), colour] + commands if try_press(n)]
    time.sleep(SETTLE)
    if square_state(target) == OFFERED:
        raise Fault("a press on the knight moved it on with %r open" % dialog_title)
    if states(colour).contains(pyatspi.STATE_CHECKED):
        raise Fault("an option was chosen with %r open" % dialog_title)
    others = [w.name for w in showing_windows(app) if w.name != "Ход конём"]
    if others != [dialog_title]:
        raise Fault("with %r open a menu command opened %s" % (dialog_title, others))
    print("with %r open: square, option and commands refused (pressed: %s)"
          % (dialog_title, ", ".join(offered)))


def check_dialog_blocks(pid, dialog_title):
    """Opens the dialog with its menu command, checks that the main window
    refuses everything, and, once the test has closed the dialog, that the
    same presses work again."""
    app = application(pid)
    board = squares(app)
    command = {"О программе": "О программе", "Правила игры.": "Правила"}[dialog_title]
    heard, _listener = sensitivity_changes()
    press(menu_item(app, (), command))
    refused(app, board, dialog_title, heard)
    print("READY", flush=True)  # the test now tries the close boxes, then closes the dialog
    try:
        wait_for("the dialog to be closed", lambda: window_named(app, dialog_title) is None, 30)
    except Fault:
        raise Fault("%r still shows; windows: %s" % (dialog_title, [
            (w.name, w.getRoleName(), str(states(w).getStates())) for w in showing_windows(app)]))

    for node in (square(board, (1, 1)), reset_button(app)):
        wait_for("%r to read available" % node.name, lambda: available(node))
        wait_for("%r to announce it" % node.name,
                 lambda: (place_of(node.name), True) in [(place_of(n), s) for n, s in heard])
    press(square(board, (1, 1)))
    await_state(square(board, (2, 3)), OFFERED, "the knight's target once the dialog is closed")
    colour = menu_item(app, MENUS["colour"], "Цвет 2")
    press(colour)
    wait_for("Цвет 2 to be chosen", lambda: states(colour).contains(pyatspi.STATE_CHECKED))
    press(menu_item(app, (), "Правила"))
    wait_for("the rules", lambda: window_named(app, "Правила игры."))
    print("with the dialog closed the same presses work")


def option_states(app):
    """Each group's items in menu order, one letter an item: C checked (and
    disabled), o unchecked and enabled, x unchecked and disabled, ? else;
    and the (role, checkable) pairs seen."""
    letters = {(True, False): "C", (False, True): "o", (False, False): "x"}
    result, kinds = {}, set()
    for group, path in MENUS.items():
        menu = menu_item(app, path[:-1], path[-1])
        line = ""
        for item in [n for n in descendants(menu) if n.getRole() in MENU_ITEM_ROLES]:
            state = states(item)
            checked = state.contains(pyatspi.STATE_CHECKED)
            enabled = state.contains(pyatspi.STATE_ENABLED) and state.contains(
                pyatspi.STATE_SENSITIVE)
            line += letters.get((checked, enabled), "?")
            kinds.add((item.getRoleName(), state.contains(pyatspi.STATE_CHECKABLE)))
        result[group] = line
    return result, kinds


# Choices in turn and the states the three groups then read. The second board
# format takes the first colour and locks the other colours.
OPTION_STEPS = [
    (None, {"format": "Co", "colour": "oooooo", "knight": "Co"}),
    (("colour", "Цвет 3"), {"format": "Co", "colour": "ooCooo", "knight": "Co"}),
    (("knight", "Вариант 2"), {"format": "Co", "colour": "ooCooo", "knight": "oC"}),
    (("format", "Вариант 2"), {"format": "oC", "colour": "Cxxxxx", "knight": "oC"}),
    (("format", "Вариант 1"), {"format": "Co", "colour": "Cooooo", "knight": "oC"}),
    (("colour", "Цвет 6"), {"format": "Co", "colour": "oooooC", "knight": "oC"}),
]


def check_option_states(pid):
    """After each choice the option items read checked and enabled as the menus
    show them. Qt 6.4's bridge has no role for a check or radio menu item and
    does not pass the checkable state on: both are reported, not required."""
    app = application(pid)
    for choice, expected in OPTION_STEPS:
        if choice is not None:
            group, caption = choice
            press(menu_item(app, MENUS[group], caption))
        # The press is handled before the call returns; the wait is for safety.
        try:
            wait_for("the states after %s" % (choice,),
                     lambda: option_states(app)[0] == expected, 5)
        except Fault:
            raise Fault("after %s the items read %s, not %s"
                        % (choice, option_states(app)[0], expected))
        print("after %s: %s" % (choice, expected))
    print("option items are read as (role, checkable): %s" % sorted(option_states(app)[1]))


def check_moves(pid):
    app = application(pid)
    board = squares(app)
    play(board, tour()[:4])
    print("3 moves pressed")


def check_tour_to(pid, moves):
    """Plays the tour up to the given move, from a new game."""
    app = application(pid)
    board = squares(app)
    play(board, tour()[:int(moves)])
    print("%s moves pressed" % moves)


def check_opens(pid, command, title):
    """Presses a command of the menu bar and waits for its dialog."""
    app = application(pid)
    press(menu_item(app, (), command))
    wait_for("the dialog %r" % title, lambda: window_named(app, title))
    print("%r opens %r" % (command, title))


def check_chooses(pid, group, caption):
    """Chooses an option: group is format, colour or knight."""
    app = application(pid)
    item = menu_item(app, MENUS[group], caption)
    press(item)
    wait_for("%s to be chosen" % caption, lambda: states(item).contains(pyatspi.STATE_CHECKED))
    print("%s: %r chosen" % (group, caption))


def check_refusal(pid):
    """The second start's message, confirmed with OK."""
    app = application(pid)
    box = wait_for("the refusal message", lambda: [
        w for w in showing_windows(app)
        if "Проект уже запущен!" in [n.name for n in descendants(w)]])[0]
    if box.name != "Ход конём":
        raise Fault("the refusal is titled %r" % box.name)
    press([n for n in descendants(box) if n.name == "OK"][0])
    print("refusal read and confirmed")


def main():
    pid = int(sys.argv[1])
    check = sys.argv[2]
    checks = {
        "whole_tour": check_whole_tour,
        "dialog_blocks": check_dialog_blocks,
        "option_states": check_option_states,
        "moves": check_moves,
        "tour_to": check_tour_to,
        "opens": check_opens,
        "chooses": check_chooses,
        "refusal": check_refusal,
    }
    try:
        checks[check](pid, *sys.argv[3:])
    except Fault as fault:
        print("FAIL: %s" % fault, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
