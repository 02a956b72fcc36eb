#!/usr/bin/env python3
"""The installed program on a real X desktop, driven as a user would.

Installs the build into a temporary prefix, starts a private virtual X server
with a notification area (trayer) and no window manager, and runs the program
there with a temporary home, settings, data and runtime folder, no session bus
and no way to the system bus. Then, step by step, each with a screenshot:

1. the program starts with only its icon in the notification area, which
   starts a moment after it;
2. a single click on the icon does nothing, a double-click shows the main
   window «Зорянка»;
3. a second start, with the window hidden and then with the window covered,
   brings the window forward and ends at once;
4. an alarm due a few seconds ahead, written into Bud.dat of the user's data
   folder ($XDG_DATA_HOME/zoryanka), shows its message box at that second;
5. «Выход» from the icon's menu ends the program.

Every wait is bounded. Exits 0 when every step held, 1 on the first one that
did not (with a screenshot of that moment), and 77 (skipped) when the tools of
the desktop are missing.

    desktop_test.py --build BUILD --write-alarm TOOL --out FOLDER [--cmake CMAKE]
    desktop_test.py --check-tools
"""

import ctypes
import ctypes.util
import os
import re
import secrets
import select
import sys
import time

# The shared module is read from the source tree, which stays as it was.
sys.dont_write_bytecode = True
from desktop_common import TITLE, Failure, Session, end, main, wait_for


class Xlib:
    """The one question no command-line tool answers: who owns a selection."""

    def __init__(self):
        lib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.XInternAtom.restype = ctypes.c_ulong
        lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        lib.XGetSelectionOwner.restype = ctypes.c_ulong
        lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.lib = lib

    def selection_owner(self, display, selection):
        dpy = self.lib.XOpenDisplay(display.encode())
        if not dpy:
            raise Failure(f"cannot open the display {display}")
        try:
            atom = self.lib.XInternAtom(dpy, selection.encode(), 0)
            return self.lib.XGetSelectionOwner(dpy, atom)
        finally:
            self.lib.XCloseDisplay(dpy)


# One line of xwininfo's window lists:
#   0x400013 "Зорянка": ("zoryanka" "Зорянка")  408x473+308+147  +308+147
WINDOW_LINE = re.compile(
    r'^\s*(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \((.*)\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$')


class Window:
    def __init__(self, match):
        self.id = int(match.group(1), 16)
        self.name = match.group(2) or ""
        self.classes = re.findall(r'"([^"]*)"', match.group(3))
        self.width, self.height = int(match.group(4)), int(match.group(5))
        self.x, self.y = int(match.group(6)), int(match.group(7))

    def __repr__(self):
        return f"{self.id:#x} {self.name!r} {self.classes} {self.width}x{self.height}+{self.x}+{self.y}"


class XDesktop(Session):
    TAG = "e2e"
    WORK_PREFIX = "zor-e2e."
    # The tools this test runs, with the Debian package of each.
    TOOLS = {
        "Xvfb": "xvfb",
        "xauth": "xauth",
        "trayer": "trayer",
        "xdotool": "xdotool",
        "xwininfo": "x11-utils",
        "xprop": "x11-utils",
        "xmessage": "x11-utils",
        "import": "imagemagick",
        "identify": "imagemagick",
    }
    # Every screenshot and log of an earlier run, the Wayland test's among them.
    STALE = ["*.png", "*.log"]

    def __init__(self, args):
        super().__init__(args)
        self.xlib = Xlib()

    @classmethod
    def missing_tools(cls):
        missing = super().missing_tools()
        if not ctypes.util.find_library("X11"):
            missing["libX11"] = "libx11-6"
        return missing

    def env_for_desktop(self, env):
        # No session bus either.
        env["DBUS_SESSION_BUS_ADDRESS"] = env["DBUS_SYSTEM_BUS_ADDRESS"]
        return env

    def set_up(self):
        self.start_x()

    def steps(self):
        return [self.step_starts_with_icon_only, self.step_double_click_shows, self.step_second_start_brings_forward,
                self.step_alarm_shows_box, self.step_exit_from_tray_menu]

    def report_state(self):
        for w in self.toplevels():
            if self.viewable(w):
                print(f"{self.TAG}:   visible: {w} pid {self.pid_of(w)} {sorted(self.kinds(w))}", flush=True)

    # --- set-up ----------------------------------------------------------

    def start_x(self):
        cookie = secrets.token_hex(16)
        server_auth = os.path.join(self.work, "server.auth")
        client_auth = os.path.join(self.work, "Xauthority")
        env = self.base_env()
        # The server takes every cookie of its file, whatever display it names.
        self.run(["xauth", "-q", "-f", server_auth, "add", ":0", "MIT-MAGIC-COOKIE-1", cookie], env=env)
        read_end, write_end = os.pipe()
        self.start("Xvfb", ["Xvfb", "-displayfd", str(write_end), "-auth", server_auth, "-nolisten", "tcp",
                            "-noreset", "-screen", "0", "1024x768x24"], env, pass_fds=[write_end])
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 15
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                raise Failure("the virtual X server did not start within 15 s")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure("the virtual X server ended at start (see Xvfb.log)")
            number += chunk
        os.close(read_end)
        display = ":" + number.decode().strip()
        self.run(["xauth", "-q", "-f", client_auth, "add", display, "MIT-MAGIC-COOKIE-1", cookie], env=env)
        env.update(DISPLAY=display, XAUTHORITY=client_auth)
        os.environ.update(DISPLAY=display, XAUTHORITY=client_auth)  # for the selection question
        self.env = env
        self.display = display
        self.log(f"virtual X server on {display}")

    def start_tray(self):
        self.start("trayer", ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                              "--height", "32", "--transparent", "false", "--SetDockType", "true"], self.env)
        # Owned, the selection tells the program a notification area has come.
        wait_for("the notification area (trayer owning _NET_SYSTEM_TRAY_S0)",
                 lambda: self.xlib.selection_owner(self.display, "_NET_SYSTEM_TRAY_S0"), 15)
        self.panel = wait_for("trayer's panel", lambda: self.find_toplevel(lambda w: w.name == "panel" and "trayer" in w.classes), 10)

    def program_env(self):
        env = dict(self.env)
        env["QT_QPA_PLATFORM"] = "xcb"
        return env

    # --- windows ---------------------------------------------------------

    def toplevels(self):
        """Top-level windows, top of the stack first."""
        text = self.output(["xwininfo", "-root", "-children"])
        return [Window(m) for m in map(WINDOW_LINE.match, text.splitlines()) if m]

    def attributes(self, window):
        done = self.run(["xwininfo", "-id", hex(window.id)], timeout=5, check=False)
        return done.stdout.decode(errors="replace") if done.returncode == 0 else ""

    def viewable(self, window):
        return "Map State: IsViewable" in self.attributes(window)

    def prop(self, window, name):
        done = self.run(["xprop", "-id", hex(window.id), name], timeout=5, check=False)
        return done.stdout.decode(errors="replace") if done.returncode == 0 else ""

    def pid_of(self, window):
        m = re.search(r"= (\d+)", self.prop(window, "_NET_WM_PID"))
        return int(m.group(1)) if m else None

    def kinds(self, window):
        """The window's types as the window manager is told them."""
        value = self.prop(window, "_NET_WM_WINDOW_TYPE").partition("=")[2]
        return set(re.findall(r"(?<![A-Z_])_NET_WM_WINDOW_TYPE_(\w+)", value))

    def find_toplevel(self, test):
        for w in self.toplevels():
            if test(w) and self.viewable(w):
                return w
        return None

    def program_windows(self):
        """The program's visible top-level windows, top first, with their types
        (NORMAL, DIALOG, ..., or POPUP for a menu)."""
        found = []
        for w in self.toplevels():
            if "zoryanka" not in w.classes or self.pid_of(w) != self.proc.pid:
                continue
            attributes = self.attributes(w)
            if "Map State: IsViewable" not in attributes:
                continue
            kinds = self.kinds(w)
            # Qt's pop-ups pass by the window manager and carry no type of their own.
            if "Override Redirect State: yes" in attributes:
                kinds = {"POPUP"}
            found.append((w, kinds))
        return found

    def main_window(self):
        for w, kinds in self.program_windows():
            if "NORMAL" in kinds and w.name == TITLE:
                return w
        return None

    def tray_icon(self):
        """The program's icon window docked inside trayer's panel."""
        # The panel's windows change while the icon docks (the program shows
        # its icon anew when the notification area comes): a query that met a
        # window going away is asked again.
        for attempt in range(5):
            done = self.run(["xwininfo", "-tree", "-id", hex(self.panel.id)], timeout=5, check=False)
            if done.returncode == 0:
                break
            time.sleep(0.1)
        else:
            raise Failure(f"xwininfo -tree -id {hex(self.panel.id)} failed: {done.stderr.decode(errors='replace')}")
        text = done.stdout.decode(errors="replace")
        for m in map(WINDOW_LINE.match, text.splitlines()):
            if m and "zoryanka" in Window(m).classes:
                w = Window(m)
                if self.viewable(w):
                    return w
        return None

    def icon_centre(self):
        icon = wait_for("the program's icon in the notification area", self.tray_icon, 10)
        # The listed position is relative to the parent; ask for the absolute one.
        geo = self.output(["xdotool", "getwindowgeometry", "--shell", str(icon.id)])
        vals = dict(line.split("=", 1) for line in geo.split())
        return int(vals["X"]) + int(vals["WIDTH"]) // 2, int(vals["Y"]) + int(vals["HEIGHT"]) // 2

    def capture(self, path):
        self.run(["import", "-window", "root", path], timeout=30)

    def colours_in(self, window):
        """How many colours a window shows (a blank icon shows one); None while
        the window cannot be read yet, as when it is being docked."""
        path = os.path.join(self.work, "window.png")
        try:
            # A window being docked can hold the grab up; the caller asks again.
            if self.run(["import", "-window", hex(window.id), path], check=False).returncode != 0:
                return None
        except Failure:
            return None
        return int(self.output(["identify", "-format", "%k", path]).strip() or 0)

    # --- the steps -------------------------------------------------------

    def step_starts_with_icon_only(self):
        self.log_step("the program starts with only its icon, the notification area coming after it")
        self.start_program()
        started = time.monotonic()
        # At login the panel often starts after the programs that start with
        # the session: the program waits for it rather than show its window.
        time.sleep(2)
        self.alive()
        shown = self.program_windows()
        if shown:
            raise Failure(f"a window shows while the program waits for a notification area: {shown}")
        self.start_tray()
        def docked():
            self.alive()
            icon = self.tray_icon()
            return icon and self.colours_in(icon)
        colours = wait_for("the program's icon drawn in the notification area", docked, 20)
        if colours < 3:
            raise Failure(f"the icon in the notification area is blank ({colours} colours)")
        # Past the program's wait for a notification area (5 s), and long
        # enough for the first ticks: nothing shows by itself.
        time.sleep(max(1.5, started + 6.5 - time.monotonic()))
        self.alive()
        shown = self.program_windows()
        if shown:
            raise Failure(f"a window shows at start: {shown}")
        self.shot("icon-only")

    def step_double_click_shows(self):
        self.log_step("a double-click on the icon shows the main window")
        x, y = self.icon_centre()
        # On an XEmbed tray a single click does nothing: the window waits for
        # a double-click, which must toggle it once, not twice.
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])
        time.sleep(1)
        if self.main_window() is not None:
            raise Failure("a single click on the icon in an XEmbed tray opened the main window")
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1"])
        self.main = wait_for(f"the main window «{TITLE}»", self.main_window, 10)
        self.log(f"  main window {self.main}")
        self.shot("main-window")

    def step_second_start_brings_forward(self):
        self.log_step("a second start brings the window forward")
        # Hidden: a double-click again hides the window, the second copy shows it.
        x, y = self.icon_centre()
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1"])
        wait_for("the main window hidden by a second double-click", lambda: self.main_window() is None, 10)
        self.second_start()
        wait_for("the main window shown by the second start", self.main_window, 10)
        # Covered: another program's window over it; the second copy raises it.
        m = self.main
        cover = self.start("xmessage", ["xmessage", "-geometry", f"{m.width + 60}x{m.height + 60}+{m.x - 30}+{m.y - 30}",
                                        "-name", "zor-e2e-cover", "another program's window"], self.env)

        def covering():
            top = self.toplevels()[0]
            return top if "zor-e2e-cover" in top.classes and self.viewable(top) else None
        wait_for("a window covering the main window", covering, 10)
        self.second_start()

        def main_on_top():
            for w in self.toplevels():
                if self.viewable(w) and ("zor-e2e-cover" in w.classes or w.id == m.id):
                    return w.id == m.id
            return False
        wait_for("the main window above the covering window after the second start", main_on_top, 10)
        self.shot("brought-forward")
        end(cover)

    def alarm_box(self):
        """The alarm's message box, when it shows."""
        for w, kinds in self.program_windows():
            if "DIALOG" in kinds and w.name == TITLE:
                return w
        return None

    def tray_menu(self, before):
        """The icon's menu, when it shows; before: the windows shown until then."""
        for w, kinds in self.program_windows():
            if "POPUP" in kinds:
                return w
        return None

    def step_alarm_shows_box(self):
        self.log_step("an alarm due a few seconds ahead shows its message box at that second")
        due = self.alarm_ahead()

        def box():
            self.alive()
            return self.alarm_box()
        found = wait_for("the alarm's message box", box, 15, interval=0.05)
        self.check_on_time(due, f"message box {found}")
        self.shot("alarm-box")
        self.run(["xdotool", "windowfocus", "--sync", str(found.id), "key", "Return"])
        wait_for("the message box closed by Enter", lambda: all(w.id != found.id for w, _ in self.program_windows()), 10)

    def step_exit_from_tray_menu(self):
        self.log_step("«Выход» from the icon's menu ends the program")
        before = {w.id for w, _ in self.program_windows()}
        x, y = self.icon_centre()
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "3"])
        try:
            found = wait_for("the icon's menu", lambda: self.tray_menu(before), 5)
        except Failure:
            # Under Wine the first right click after a message box closed is
            # now and then lost on the way to the program; a user clicks again.
            self.log("  no menu after the first right click; clicking again")
            self.run(["xdotool", "mousemove", str(x), str(y), "click", "3"])
            found = wait_for("the icon's menu after a second right click", lambda: self.tray_menu(before), 10)
        # «Выход» is the menu's last entry: Up from no entry goes to it.
        self.run(["xdotool", "key", "Up"])
        time.sleep(0.3)
        self.shot("tray-menu-exit")
        self.run(["xdotool", "key", "Return"])
        self.check_ended("«Выход»")
        wait_for("the icon gone from the notification area", lambda: self.tray_icon() is None, 10)
        self.check_socket_gone()
        self.log(f"  ended with code 0 (menu {found})")
        self.shot("after-exit")


if __name__ == "__main__":
    sys.exit(main(XDesktop, __doc__.splitlines()[0]))
