#!/usr/bin/python3
"""Reads the running board through the desktop's accessibility bus, as a screen reader does.

Finds the program's window on the AT-SPI bus, reads the board's 81 cells and their names, plays
a few moves with the mouse at the cells' own extents (as the bus reports them), and checks the
cells' names after them, a stand's pieces after a capture, the announcement of a move, and
the move list's rows with the last move's selected.
Usage: a11y.py APP_NAME; DISPLAY and the session bus are the caller's."""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

APP = sys.argv[1]


def fail(message):
    print(f"a11y: FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def children(obj):
    return [obj.get_child_at_index(i) for i in range(obj.get_child_count())]


def find(obj, role, depth=0):
    """The first object of `role` under `obj`, depth first."""
    if obj.get_role() == role:
        return obj
    if depth > 12:
        return None
    for child in children(obj):
        found = find(child, role, depth + 1)
        if found is not None:
            return found
    return None


def find_all(obj, role, depth=0, found=None):
    found = [] if found is None else found
    if obj.get_role() == role:
        found.append(obj)
    elif depth <= 12:
        for child in children(obj):
            find_all(child, role, depth + 1, found)
    return found


def application():
    for _ in range(100):
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if app is not None and app.get_name() == APP:
                return app
        time.sleep(0.1)
    fail(f"no application {APP!r} on the accessibility bus")


# Events the program sends, collected while the main loop runs.
events = []


def on_event(event):
    try:
        name = event.source.get_name() if event.source is not None else ""
    except GLib.Error:
        name = ""
    events.append((event.type, name, event.any_data if isinstance(event.any_data, str) else ""))


def pump(seconds):
    """Runs the main loop, so events arrive, for `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def cell_name(table, row, column):
    return table.get_accessible_at(row, column).get_name()


def click(cell):
    box = cell.get_extents(Atspi.CoordType.SCREEN)
    x, y = box.x + box.width // 2, box.y + box.height // 2
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], check=True)
    pump(0.4)


def names(table):
    return [cell_name(table, r, c) for r in range(9) for c in range(9)]


def expect_cell(table, row, column, name):
    got = cell_name(table, row, column)
    if got != name:
        fail(f"cell ({row}, {column}) is {got!r}, not {name!r}")


def main():
    Atspi.set_timeout(5000, 5000)
    listener = Atspi.EventListener.new(on_event)
    for kind in ("object:text-changed:insert", "object:state-changed:showing",
                 "object:property-change:accessible-name"):
        listener.register(kind)
    app = application()
    table = None
    for _ in range(50):
        table = find(app, Atspi.Role.TABLE)
        if table is not None:
            break
        time.sleep(0.1)
    if table is None:
        fail("no table on the bus")
    if (table.get_n_rows(), table.get_n_columns(), table.get_child_count()) != (9, 9, 81):
        fail(f"the table is {table.get_n_rows()} by {table.get_n_columns()}, "
             f"{table.get_child_count()} cells")
    start = names(table)
    empties = sum(name.endswith(" 空き") for name in start)
    if empties != 41:
        fail(f"{empties} empty cells at the start, not 41")
    # Row 0 is rank 一 from file ９ at the left; row 6 column 2 is ７七.
    expect_cell(table, 0, 0, "９一 後手 香")
    expect_cell(table, 6, 2, "７七 先手 歩")
    expect_cell(table, 4, 4, "５五 空き")
    expect_cell(table, 8, 4, "５九 先手 玉")
    print("a11y: the board is a table of 81 named cells")

    # ▲７六歩: the cells change and the move is announced.
    events.clear()
    click(table.get_accessible_at(6, 2))
    click(table.get_accessible_at(5, 2))
    expect_cell(table, 6, 2, "７七 空き")
    expect_cell(table, 5, 2, "７六 先手 歩")
    announced = [data for kind, _, data in events if kind.startswith("object:text-changed:insert")]
    if "1 ▲７六歩 後手番です" not in announced:
        fail(f"the move was not announced; text events: {announced}, all: {events}")
    shown = [name for kind, name, _ in events if kind.startswith("object:state-changed:showing")]
    if "1 ▲７六歩 後手番です" not in shown:
        fail(f"no notification showed the move; {events}")
    print("a11y: ▲７六歩 changed the cells and was announced")

    # △７四歩 ▲７五歩 △同歩: Gote's stand, the list on the left, holds the pawn.
    for move in (((2, 2), (3, 2)), ((5, 2), (4, 2)), ((3, 2), (4, 2))):
        for row, column in move:
            click(table.get_accessible_at(row, column))
    expect_cell(table, 4, 2, "７五 後手 歩")
    lists = find_all(app, Atspi.Role.LIST)
    stands = {stand.get_name(): [item.get_name() for item in children(stand)] for stand in lists}
    if stands.get("後手の持駒: 歩 1") != ["歩 1"]:
        fail(f"Gote's stand does not hold the pawn: {stands}")
    if stands.get("先手の持駒: なし") != []:
        fail(f"Sente's stand is not empty: {stands}")
    print("a11y: Gote's stand lists the captured pawn")

    # The move list beside the board: its rows by their texts, the last move's the selected one.
    moves = [lst for lst in lists if lst.get_child_count() > 0
             and lst.get_child_at_index(0).get_name() == "開始局面"]
    if len(moves) != 1:
        fail(f"no move list on the bus; lists: {stands}")
    rows = children(moves[0])
    texts = [row.get_name() for row in rows]
    if len(texts) != 5 or texts[1] != "1 ▲７六歩" or not texts[4].startswith("4 △同"):
        fail(f"the move list reads {texts}")
    selected = [row.get_name() for row in rows
                if row.get_state_set().contains(Atspi.StateType.SELECTED)]
    if selected != [texts[4]]:
        fail(f"the selected rows are {selected}, not the last move's")
    print("a11y: the move list reads the moves, the last one selected")


main()
