#!/usr/bin/env python3
"""An event pane read as a screen reader reads it: through the desktop's
accessibility bus (AT-SPI). On a private virtual X server, with a private
session bus and an accessibility bus of its own, the test starts a window
with a line pane (zor_e2e_pane_window) and looks for the object named
«События»: it must be a text, read-only and of several lines, whose text
interface holds the pane's lines and tells today's red line by its colour.

Skipped (77), naming the Debian packages to install, when a tool is missing.
"""

import argparse
import os
import warnings
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_common import SKIP, Failure, die_with_parent, end, skip_text, wait_for  # noqa: E402

TAG = "e2e-atspi"
LAUNCHER_PLACES = ["/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"]
LINES = "Сегодня  Ёлка\nЗавтра  Концерт"

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dir}</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def launcher():
    return next((p for p in LAUNCHER_PLACES if os.access(p, os.X_OK)), None)


def missing_tools():
    """Each missing tool and the Debian package that brings it."""
    missing = {}
    for tool, package in (("Xvfb", "xvfb"), ("dbus-daemon", "dbus-daemon")):
        if not shutil.which(tool):
            missing[tool] = package
    if not launcher():
        missing["at-spi-bus-launcher"] = "at-spi2-core"
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi  # noqa: F401
    except ImportError:
        missing["python3 gi"] = "python3-gi"
    except ValueError:
        missing["Atspi typelib"] = "gir1.2-atspi-2.0"
    return missing


def first_line(proc, what, timeout=10):
    """The first line the process prints on its standard output."""
    os.set_blocking(proc.stdout.fileno(), False)
    got = b""

    def line():
        nonlocal got
        chunk = proc.stdout.read()
        if chunk:
            got += chunk
        if proc.poll() is not None and b"\n" not in got:
            raise Failure(f"{what} ended ({proc.returncode}) before it printed a line")
        return b"\n" in got

    wait_for(what, line, timeout)
    return got.split(b"\n", 1)[0].decode().strip()


def wait_for_name(address, name, timeout=10):
    """Waits until the name has an owner on the bus: the accessibility
    client library ends the process when it finds no accessibility bus."""
    from gi.repository import Gio, GLib
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)

    def owned():
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "NameHasOwner", GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"),
                              Gio.DBusCallFlags.NONE, 2000, None)
        return reply.unpack()[0]

    wait_for(f"{name} on the session bus", owned, timeout)
    bus.close_sync(None)


def find_named(root, name, depth=0):
    """The object of the tree named name, or None."""
    if root is None or depth > 12:
        return None
    try:
        if root.get_name() == name:
            return root
        for i in range(root.get_child_count()):
            found = find_named(root.get_child_at_index(i), name, depth + 1)
            if found:
                return found
    except Exception:  # an object that went away while the tree was read
        return None
    return None


def check(what, ok, detail=""):
    if not ok:
        raise Failure(f"{what}{': ' + detail if detail else ''}")
    print(f"{TAG}: {what}: ok")


def read_pane(Atspi):
    def pane():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            found = find_named(desktop.get_child_at_index(i), "События")
            if found:
                return found
        return None

    found = wait_for("the object named «События» on the accessibility bus", pane, 10, interval=0.2)
    check("its role is text", found.get_role() == Atspi.Role.TEXT, found.get_role_name())
    states = found.get_state_set()
    check("it is read-only text of several lines",
          states.contains(Atspi.StateType.MULTI_LINE) and states.contains(Atspi.StateType.READ_ONLY)
          and not states.contains(Atspi.StateType.EDITABLE))
    count = Atspi.Text.get_character_count(found)
    text = Atspi.Text.get_text(found, 0, count)
    check("its text holds the lines", text == LINES, repr(text))
    # Qt answers the older call by boundary, not the newer by granularity.
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    line = Atspi.Text.get_text_at_offset(found, LINES.index("Концерт"), Atspi.TextBoundaryType.LINE_START)
    check("the line at an offset in the second line", line.content == "Завтра  Концерт", repr(line.content))
    run = Atspi.Text.get_attribute_run(found, 2, False)
    red = run[0].get("fg-color")
    check("today's line is red", red == "255,0,0", repr(red))
    run = Atspi.Text.get_attribute_run(found, LINES.index("Завтра") + 1, False)
    other = run[0].get("fg-color")
    check("tomorrow's line is not", other not in (None, "", "255,0,0"), repr(other))


def system_python():
    """Debian's python3-gi is for the system's Python: another python3 first
    in PATH (a pyenv, a virtual environment) hands the test to it."""
    system = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(system) and os.access(system, os.X_OK) \
            and not os.environ.get("ZOR_ATSPI_REEXEC"):
        os.environ["ZOR_ATSPI_REEXEC"] = "1"
        os.execv(system, [system] + sys.argv)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--pane-window", help="the zor_e2e_pane_window binary")
    parser.add_argument("--check-tools", action="store_true", help="only say what is missing")
    args = parser.parse_args()
    missing = missing_tools()
    if "python3 gi" in missing or "Atspi typelib" in missing:
        system_python()
    if args.check_tools:
        if missing:
            print(skip_text(TAG, missing))
            return 1
        return 0
    if missing:
        print(skip_text(TAG, missing))
        return SKIP
    started = []
    work = tempfile.TemporaryDirectory(prefix="zor-e2e-atspi.")
    try:
        env = dict(os.environ, XDG_RUNTIME_DIR=work.name, HOME=work.name)
        env.pop("WAYLAND_DISPLAY", None)
        config = os.path.join(work.name, "bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(dir=work.name))

        def start(argv, **kw):
            proc = subprocess.Popen(argv, env=env, preexec_fn=die_with_parent, **kw)
            started.append(proc)
            return proc

        bus = start(["dbus-daemon", f"--config-file={config}", "--print-address=1", "--nofork", "--nosyslog"],
                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        env["DBUS_SESSION_BUS_ADDRESS"] = first_line(bus, "the session bus's address")
        xvfb = start(["Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"],
                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        env["DISPLAY"] = ":" + first_line(xvfb, "the virtual X server's display")
        start([launcher(), "--launch-immediately"], stderr=subprocess.DEVNULL)
        wait_for_name(env["DBUS_SESSION_BUS_ADDRESS"], "org.a11y.Bus")
        window_env = dict(QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.update(window_env)
        start([args.pane_window])

        # The reader's side: the library finds the accessibility bus through
        # the environment it starts in.
        os.environ.update({k: env[k] for k in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "XDG_RUNTIME_DIR")})
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        Atspi.set_timeout(2000, 5000)
        try:
            read_pane(Atspi)
        except gi.repository.GLib.GError as error:
            raise Failure(f"the accessibility bus answered with an error: {error}")
        print(f"{TAG}: passed")
        return 0
    except Failure as failure:
        print(f"{TAG}: FAILED: {failure}")
        return 1
    finally:
        for proc in reversed(started):
            end(proc)
        work.cleanup()


if __name__ == "__main__":
    sys.exit(main())
