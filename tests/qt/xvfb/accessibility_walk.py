#!/usr/bin/python3
"""Walks every window of Quillet a person can open, as a screen reader
(AT-SPI) sees it, and fails on a top window without its role, a control a
person can reach (focusable) without a name, a field whose label is not
linked to it, a message box that does not say its text, an opening that
is not announced (window:activate), an editor whose text, caret and
selection changes are not told, and a window or control that shows but
that the screen reader cannot reach (missing from the application's
windows, or a child the program names as nothing).

Usage: accessibility_walk.py QUILLET WORK
  QUILLET  the program, started in WORK (which holds its module list)
The display, the session bus with the accessibility bus and the program's
environment are the caller's (xvfb_accessibility.sh).
"""
import glob
import os
import shutil
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

LIMIT = 90  # seconds any one wait may take
quillet, work = sys.argv[1], sys.argv[2]
shots = os.environ.get("QUILLET_SCREENSHOTS")
faults = []
announced = []  # the names of the windows that said they opened
told = set()  # (event, role) of the editors' changes


def fault(text):
    print("FAULT: " + text)
    faults.append(text)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def heard(event):
    try:
        if event.type.startswith("window:activate"):
            announced.append(event.source.name)
        else:
            told.add((event.type.split(":")[0] + ":" + event.type.split(":")[1], event.source.getRoleName()))
    except Exception:  # a window gone by the time it is asked
        pass


def wait_for(what, condition):
    deadline = time.monotonic() + LIMIT
    while True:
        pump()
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise SystemExit("timed out waiting for %s; the windows: %s" % (what, shown()))
        time.sleep(0.05)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "40"] + list(names), check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def popup_menu(*keys):
    """Opens the popup menu of the control with the keyboard (the Menu
    key) and chooses with the keys once it shows."""
    key("Menu")
    wait_for("the popup menu", lambda: subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^Popup Menu$"], capture_output=True).returncode == 0)
    key(*keys)


def has_keyboard(title):
    out = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], capture_output=True, text=True)
    return out.stdout.startswith(title)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "quillet":
            # Nothing kept from the events: every question is asked anew,
            # so a window that opened is there even if its event was missed.
            app.set_cache_mask(Atspi.Cache.NONE)
            return app
    return None


def window(title):
    """The top window whose name starts with the title, while it shows."""
    app = application()
    if app is None:
        return None
    # As a screen reader's list of windows: the application's children.
    for w in [app.getChildAtIndex(i) for i in range(app.childCount)]:
        try:
            if w is not None and w.name.startswith(title) and w.getState().contains(pyatspi.STATE_SHOWING):
                return w
        except Exception:  # gone meanwhile
            continue
    return None


def shown():
    app = application()
    if app is None:
        return "none"
    names = []
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is None:
            names.append("(none)")
            continue
        state = w.getState()
        names.append("%r%s%s%s" % (w.name, " showing" if state.contains(pyatspi.STATE_SHOWING) else "",
                                   " active" if state.contains(pyatspi.STATE_ACTIVE) else "", ""))
    out = subprocess.run("for w in $(xdotool search --onlyvisible --name ''); do xdotool getwindowname $w; done",
                         shell=True, capture_output=True, text=True).stdout.split("\n")
    return ", ".join(names) + "; on the screen: " + ", ".join(n for n in out if n)


def gone(title):
    return window(title) is None


def active(title):
    """The window is the program's active one: its keys reach it now (the
    X server's focus may come before the program has taken it)."""
    w = window(title)
    return w is not None and w.getState().contains(pyatspi.STATE_ACTIVE)


def closed(title, back):
    """Waits until the window has gone and the keyboard is back in `back`."""
    wait_for("%s to close" % (title,), lambda: gone(title))
    wait_for("the keyboard in " + back, lambda: has_keyboard(back) and active(back))
    pump()
    # Each opening is to be announced anew.
    del announced[:]


def descendants(acc, unreachable=None):
    """The accessibles under acc; a child the program names as nothing
    (the null object) is counted in unreachable."""
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is None:
            if unreachable is not None:
                unreachable.append(acc.getRoleName())
            continue
        yield child
        yield from descendants(child, unreachable)


def opened(title, role):
    """Waits for the window, its keyboard and its announcement, and walks
    it. The title is the start of the window's, or a tuple of those it may
    have (a results window names its count once the search has ended)."""
    w = wait_for(str(title), lambda: window(title))
    wait_for("the keyboard in %s" % (title,), lambda: has_keyboard(title) and active(title))
    wait_for("the announcement of %s" % (title,), lambda: any(n.startswith(title) for n in announced))
    walk(w, role)
    return w


def walk(w, role):
    if w.getRoleName() != role:
        fault("%r is a %s, not a %s" % (w.name, w.getRoleName(), role))
    unreachable = []
    for acc in descendants(w, unreachable):
        state = acc.getState()
        if not state.contains(pyatspi.STATE_FOCUSABLE) or not state.contains(pyatspi.STATE_SHOWING):
            continue
        if not acc.name.strip():
            fault("in %r a focusable %s has no name" % (w.name, acc.getRoleName()))
    for parent in unreachable:
        fault("in %r a child of a %s is out of the screen reader's reach" % (w.name, parent))


def named(w, name):
    for acc in descendants(w):
        if acc.name == name and acc.getState().contains(pyatspi.STATE_FOCUSABLE):
            return acc
    fault("in %r nothing focusable is named %r" % (w.name, name))
    return None


def press(title, button, *keys):
    """Presses the button (or chooses the menu item) through the screen
    reader's own action, once a person sees it enabled; the keys, where
    given, stand for it when the control has no action."""
    def ready():
        w = window(title)
        acc = w and next((a for a in descendants(w) if a.name == button), None)
        return acc if acc is not None and acc.getState().contains(pyatspi.STATE_ENABLED) else None
    acc = wait_for("%s in %s" % (button, title), ready)
    try:
        action = acc.queryAction()
    except NotImplementedError:
        action = None
    if action is not None and action.nActions > 0:
        action.doAction(0)
    else:
        key(*keys)


def labelled(w, label):
    """A focusable control is linked to the label whose text starts so: a
    screen reader names it by the label (a combination box's own name is
    its text, as Qt has it)."""
    for acc in descendants(w):
        if not acc.getState().contains(pyatspi.STATE_FOCUSABLE):
            continue
        for r in acc.getRelationSet():
            if r.getRelationType() != pyatspi.RELATION_LABELLED_BY:
                continue
            if any(r.getTarget(i).name.startswith(label) for i in range(r.getNTargets())):
                return acc
    fault("in %r nothing focusable is linked to the label %r" % (w.name, label))


def other_program_changes(old, new):
    """Another program writes the module anew with `old` replaced, as a
    sync tool does: a file beside it renamed over it."""
    path = os.path.join(work, "A.QNB")
    with open(path, "rb") as f:
        data = f.read()
    if old.encode() not in data:
        raise SystemExit("the module does not hold %r" % old)
    with open(path + ".sync-tmp", "wb") as f:
        f.write(data.replace(old.encode(), new.encode()))
    os.rename(path + ".sync-tmp", path)


def picture(name, shot):
    """The windows pictured now; the one whose file starts so kept as NAME.png."""
    if not shots:
        return
    os.kill(program.pid, signal.SIGUSR1)
    time.sleep(1)
    found = sorted(glob.glob(os.path.join(shots, shot + "*.png")))
    if not found:
        fault("no picture " + shot)
        return
    shutil.copy(found[0], os.path.join(shots, name + ".png"))


pyatspi.Registry.registerEventListener(
    heard, "window:activate", "object:text-changed", "object:text-caret-moved", "object:text-selection-changed"
)
log = open(os.path.join(work, "quillet.log"), "w")
program = subprocess.Popen([quillet], cwd=work, stdout=log, stderr=subprocess.STDOUT)
main = "Quillet ver"

try:
    # The first window shows before Qt has reached the accessibility bus,
    # so its opening is not asked to be announced; every later one is.
    announced.append(main)
    m = opened(main, "frame")
    for name in ("Records", "Previous module", "Next module", "Edit", "Quit"):
        named(m, name)
    # The focus on a push button, drawn.
    key("Tab")
    wait_for("the focus on Edit", lambda: named(m, "Edit").getState().contains(pyatspi.STATE_FOCUSED))
    picture("focus-push-button", "frame-Quillet")
    key("shift+Tab")

    # Find as you type: the field named by its label, the list by what it holds.
    key("ctrl+l")
    fw = opened("Find", "dialog")
    labelled(fw, "Find")
    named(fw, "Records found")
    key("Escape")
    closed("Find", main)

    # Add: its fields named by their label; the editor tells its changes.
    press(main, "Add", "alt+a")
    a = opened("Add Record", "dialog")
    labelled(a, "Record")
    named(a, "Record text")
    told.clear()
    type_text("Name")
    key("Return")
    type_text("typed")
    key("shift+Left", "shift+Left")
    for event in ("object:text-changed", "object:text-caret-moved", "object:text-selection-changed"):
        wait_for(event + " from the editor", lambda: any(e == event for e, _ in told))
    # The closing question: an alert that says its text.
    key("Escape")
    q = opened("Save File?", "alert")
    if q.description != "Press Yes to save, No to discard, or Cancel to abort operation.":
        fault("the question says %r" % q.description)
    key("alt+n")
    closed("Add Record", main)

    # Edit, and a change saved: the record's old text goes to its history.
    press(main, "Edit", "alt+e")
    e = opened("Edit Record", "dialog")
    labelled(e, "Record")
    named(e, "Next match")
    key("ctrl+End")
    type_text(" Saved.")
    key("ctrl+s")
    closed("Edit Record", main)

    # Another program changes the record being edited: Save asks what to
    # keep. Then the record's history from the editor's popup.
    press(main, "Edit", "alt+e")
    e = opened("Edit Record", "dialog")
    type_text("Typed ")
    editor = named(e, "Record text")
    wait_for("the text typed", lambda: "Typed " in editor.queryText().getText(0, -1))
    other_program_changes("chapter 3", "chapter 4")
    wait_for("the Edit window to see the change", lambda: window("Edit Record") and
             "(changed by another program)" in window("Edit Record").name)
    key("ctrl+s")
    opened("Record changed by another program", "dialog")
    key("alt+g")
    closed("Record changed by another program", "Edit Record")
    popup_menu("h")
    h = opened("History of ", "dialog")
    named(h, "Versions kept")
    key("alt+v")
    kv = opened("Kept version of ", "dialog")
    named(kv, "Text of the version")
    key("Escape")
    closed("Kept version of ", "History of ")
    key("Escape")
    closed("History of ", "Edit Record")
    key("alt+c")
    closed("Edit Record", main)

    press(main, "View", "alt+v")
    v = opened("View Record", "dialog")
    named(v, "Previous record")
    named(v, "Next record")
    key("Escape")
    closed("View Record", main)

    # The search request with the focus on a check box; the search view.
    press(main, "Search", "alt+s")
    s = opened("Search Records", "dialog")
    named(s, "Search for")
    type_text("Milk")
    key("Tab")
    wait_for("the focus on a check box",
             lambda: named(s, "Search Note Name").getState().contains(pyatspi.STATE_FOCUSED))
    picture("focus-check-box", "dialog4-Search_Records")
    key("Return")
    opened("Search Record ", "dialog")
    key("alt+o")
    closed("Search Record ", main)

    # The results of an accumulative search.
    press(main, "Search", "alt+s")
    s = opened("Search Records", "dialog")
    type_text("Milk")
    key("Tab", "Tab", "Tab", "Tab", "space", "Return")
    results = ("Find Results", "Number of records found")
    r = opened(results, "dialog")
    named(r, "Search results")
    key("alt+q")
    closed(results, main)

    # Set Modules, its file dialog and its new module.
    press(main, "Set Modules", "alt+m")
    sm = opened("Data files used in Global Searches", "dialog")
    named(sm, "Data files used in global searches")
    press("Data files used", "Add", "alt+a")
    f = opened("Select File", "dialog")
    labelled(f, "Selected Filename")
    named(f, "Directory")
    named(f, "Files")
    key("Escape")
    closed("Select File", "Data files used")
    press("Data files used", "New", "alt+n")
    n = opened("Create new data file", "dialog")
    labelled(n, "New data file name")
    key("Escape")
    closed("Create new data file", "Data files used")
    key("alt+c")
    closed("Data files used", main)

    # The data file's text encoding and its history's limits, from the menu.
    press(main, "Text encoding of current data file ...", "alt+o", "e")
    te = opened("Text encoding of the data file", "dialog")
    labelled(te, "Its text is read as")
    key("Escape")
    closed("Text encoding of the data file", main)
    press(main, "Record history of current data file ...", "alt+o", "h")
    hl = opened("History limits", "dialog")
    named(hl, "Versions kept of each record")
    named(hl, "Megabytes the history may take")
    key("Escape")
    closed("History limits", main)
    # The About box and the help.
    press(main, "About ...", "alt+o", "a")
    opened("About Quillet", "dialog")
    key("Return")
    closed("About Quillet", main)
    key("F1")
    opened("Help for ", "frame")
    key("Escape")
    closed("Help for ", main)
    # The deleted records, from the main list's popup.
    popup_menu("d")
    d = opened("Deleted records", "dialog")
    named(d, "Deleted records")
    key("Escape")
    closed("Deleted records", main)
    press(main, "Quit", "ctrl+q")
    program.wait(timeout=LIMIT)
    if program.returncode != 0:
        fault("the program ended with status %d" % program.returncode)
except SystemExit as stop:
    fault(str(stop))
finally:
    if program.poll() is None:
        program.kill()
        program.wait()

if faults:
    print("%d fault(s)" % len(faults))
    for w in announced:
        print("announced: %r" % w)
    sys.exit(1)
print("every window walked")
