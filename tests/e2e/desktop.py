"""What a desktop does to the program: find its window and its controls
through the accessibility tree, click and type with real X input, and close
the window the way a window manager does (WM_DELETE_WINDOW)."""

import subprocess
import time

import pyatspi
from Xlib import X, display, protocol


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True, check=False)


def screen_size():
    """The X screen's width and height in pixels."""
    d = display.Display()
    screen = d.screen()
    size = (screen.width_in_pixels, screen.height_in_pixels)
    d.close()
    return size


def window_of(pid, limit=30):
    """The X window id of the program's main window."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        found = xdotool("search", "--onlyvisible", "--pid", pid).stdout.split()
        if found:
            return int(found[-1])
        time.sleep(0.2)
    return None


def application(pid, limit=30):
    """The program's root object in the accessibility tree."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:  # an application that went away meanwhile
                pass
        time.sleep(0.3)
    return None


def find(root, predicate):
    """The first object under root (depth first) that predicate accepts."""
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            if predicate(node):
                return node
            stack.extend(reversed([node.getChildAtIndex(i) for i in range(node.childCount)]))
        except Exception:
            continue
    return None


def wait_find(root_of, predicate, limit=20):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        root = root_of()
        found = find(root, predicate) if root is not None else None
        if found is not None:
            return found
        time.sleep(0.3)
    return None


def text_of(node):
    """The text an editable or text object holds ("" when it has none)."""
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return ""


def named(name, role=None):
    def accept(node):
        return node.name == name and (role is None or node.getRole() == role)
    return accept


def visible_box(node):
    """The part of the object inside its top-level window, as (x, y, w, h)."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    left, top, right, bottom = box.x, box.y, box.x + box.width, box.y + box.height
    top_level = node
    while top_level.parent is not None and top_level.parent.getRole() != pyatspi.ROLE_APPLICATION:
        top_level = top_level.parent
    if top_level is not node:
        frame = top_level.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        left, top = max(left, frame.x), max(top, frame.y)
        right, bottom = min(right, frame.x + frame.width), min(bottom, frame.y + frame.height)
    return left, top, right - left, bottom - top


def click(node):
    """A real left click in the middle of the object's visible part (the
    window may show only the top of it)."""
    x, y, width, height = visible_box(node)
    xdotool("mousemove", x + width // 2, y + height // 2)
    time.sleep(0.1)
    xdotool("click", 1)


def type_text(text):
    xdotool("type", "--delay", 20, text)


def key(name):
    xdotool("key", name)


def close_window(window_id):
    """Asks the window to close, as Alt+F4, a taskbar or a tiling window manager do."""
    d = display.Display()
    window = d.create_resource_object("window", window_id)
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    # A round trip before hanging up: the X server reads a client's requests
    # only when it gets round to it, and a client it finds gone by then is
    # closed with whatever it sent still unread. On a busy machine the close
    # was lost that way (the program never received it).
    d.sync()
    d.close()
