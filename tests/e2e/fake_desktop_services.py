#!/usr/bin/env python3
"""A desktop's notification service and status icon host, for the
end-to-end runs, on the session bus the run has.

    fake_desktop_services.py EVENTS_FILE [--no-actions] [--no-watcher]

Owns org.freedesktop.Notifications (with "actions" unless --no-actions) and
org.kde.StatusNotifierWatcher (unless --no-watcher), and appends what
happens to EVENTS_FILE, one JSON object a line:
  {"event": "ready"}
  {"event": "notify", "id": N, "summary": ..., "body": ..., "actions": [...]}
  {"event": "item", "service": NAME, "path": PATH}    (a status icon registered)
  {"event": "tooltip", "title": ..., "text": ...}
  {"event": "menu", "labels": [...]}
  {"event": "error", "text": ...}
Commands, one a line on standard input:
  invoke ID KEY      emits ActionInvoked(ID, KEY)
  close ID           emits NotificationClosed(ID, 2), dismissed by the user
  activate           calls the status icon's Activate(0, 0)
  tooltip            reads the status icon's ToolTip
  menu LABEL         clicks the status icon's menu item LABEL
"""

import json
import sys

from gi.repository import Gio, GLib

EVENTS = sys.argv[1]
ACTIONS = "--no-actions" not in sys.argv
WATCHER = "--no-watcher" not in sys.argv

NOTIFICATIONS_XML = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
</node>
"""

WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
state = {"next_id": 0, "item": None}


def log(**event):
    with open(EVENTS, "a") as f:
        f.write(json.dumps(event) + "\n")


def notifications_call(connection, sender, path, interface, method, params, invocation):
    if method == "GetCapabilities":
        caps = ["body", "actions"] if ACTIONS else ["body"]
        invocation.return_value(GLib.Variant("(as)", (caps,)))
    elif method == "Notify":
        app, replaces, icon, summary, body, actions, hints, timeout = params.unpack()
        if replaces:
            nid = replaces
        else:
            state["next_id"] += 1
            nid = state["next_id"]
        log(event="notify", id=nid, summary=summary, body=body, actions=actions)
        invocation.return_value(GLib.Variant("(u)", (nid,)))
    elif method == "CloseNotification":
        invocation.return_value(None)
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("fake", "morvanta-tests", "1", "1.2")))


def watcher_call(connection, sender, path, interface, method, params, invocation):
    if method == "RegisterStatusNotifierItem":
        (name,) = params.unpack()
        # An item may give its object path instead of its service name.
        service, item_path = (sender, name) if name.startswith("/") else (name, "/StatusNotifierItem")
        state["item"] = (service, item_path)
        log(event="item", service=service, path=item_path)
        invocation.return_value(None)
        bus.emit_signal(None, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                        "StatusNotifierItemRegistered", GLib.Variant("(s)", (name,)))
    else:
        invocation.return_value(None)


def watcher_get(connection, sender, path, interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", [state["item"][0]] if state["item"] else [])
    if name == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    if name == "ProtocolVersion":
        return GLib.Variant("i", 0)
    return None


def item_call(interface, method, args, signature):
    service, path = state["item"]
    return bus.call_sync(service, path, interface, method, GLib.Variant(signature, args) if signature else None,
                         None, Gio.DBusCallFlags.NONE, 10000, None)


def menu_labels(layout):
    """(id, label) of every item of a com.canonical.dbusmenu layout."""
    item_id, props, children = layout
    found = [(item_id, props.get("label", ""))]
    for child in children:
        found.extend(menu_labels(child))
    return found


def command(line):
    words = line.split(" ", 2)
    try:
        if words[0] == "invoke":
            bus.emit_signal(None, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                            "ActionInvoked", GLib.Variant("(us)", (int(words[1]), words[2])))
        elif words[0] == "close":
            bus.emit_signal(None, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                            "NotificationClosed", GLib.Variant("(uu)", (int(words[1]), 2)))
        elif words[0] == "activate":
            item_call("org.kde.StatusNotifierItem", "Activate", (0, 0), "(ii)")
        elif words[0] == "tooltip":
            reply = item_call("org.freedesktop.DBus.Properties", "Get",
                              ("org.kde.StatusNotifierItem", "ToolTip"), "(ss)")
            icon, pixmaps, title, text = reply.unpack()[0]
            log(event="tooltip", title=title, text=text)
        elif words[0] == "menu":
            service, path = state["item"]
            menu_path = bus.call_sync(service, path, "org.freedesktop.DBus.Properties", "Get",
                                      GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", "Menu")),
                                      None, Gio.DBusCallFlags.NONE, 10000, None).unpack()[0]
            layout = bus.call_sync(service, menu_path, "com.canonical.dbusmenu", "GetLayout",
                                   GLib.Variant("(iias)", (0, -1, [])), None, Gio.DBusCallFlags.NONE,
                                   10000, None).unpack()[1]
            items = menu_labels(layout)
            log(event="menu", labels=[label for _, label in items if label])
            if len(words) > 1:
                label = line.split(" ", 1)[1]
                wanted = [i for i, text in items if text.replace("&", "") == label]
                if not wanted:
                    log(event="error", text=f"no menu item {label!r}")
                else:
                    bus.call_sync(service, menu_path, "com.canonical.dbusmenu", "Event",
                                  GLib.Variant("(isvu)", (wanted[0], "clicked", GLib.Variant("i", 0), 0)),
                                  None, Gio.DBusCallFlags.NONE, 10000, None)
    except GLib.Error as error:
        log(event="error", text=error.message)


def on_input(channel, condition):
    line = channel.readline()
    if not line:
        loop.quit()
        return False
    command(line.strip())
    return True


notifications = Gio.DBusNodeInfo.new_for_xml(NOTIFICATIONS_XML).interfaces[0]
bus.register_object("/org/freedesktop/Notifications", notifications, notifications_call, None, None)
names = ["org.freedesktop.Notifications"]
if WATCHER:
    watcher = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
    bus.register_object("/StatusNotifierWatcher", watcher, watcher_call, watcher_get, None)
    names.append("org.kde.StatusNotifierWatcher")
for name in names:
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                          GLib.Variant("(su)", (name, 4)), None, Gio.DBusCallFlags.NONE, 10000, None)
    if reply.unpack()[0] != 1:
        log(event="error", text=f"{name} is taken")
log(event="ready")

loop = GLib.MainLoop()
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP,
                  on_input)
loop.run()
