#!/usr/bin/env python3
"""The Windows program from its ZIP, under Wine, on a real X desktop.

Unpacks the ZIP into a temporary folder, makes a fresh Wine prefix, lists a
date-event file in the registry with Wine's own reg.exe (as a user of the
program's earlier versions has it), starts a private virtual X server with a
notification area (trayer) and runs zoryanka.exe there. Then, step by step,
each with a screenshot:

1. the program's icon docks in the notification area and no window shows;
2. a double-click on the icon shows the main window «Зорянка», the listed
   file's event of today in its upper pane;
3. an alarm due a few seconds ahead, written into Bud.dat beside the
   executable, shows its message box at that second;
4. «Выход» from the icon's menu ends the program with code 0.

Every wait is bounded. Exits 0 when every step held, 1 on the first one that
did not (with a screenshot of that moment), and 77 (skipped) when a tool is
missing.

    windows_test.py --zip ZIP --write-alarm TOOL.exe --out FOLDER
    windows_test.py --check-tools
"""

import datetime
import glob
import os
import shutil
import subprocess
import sys
import time
import zipfile

sys.dont_write_bytecode = True
from desktop_common import ALARM_TEXT, TITLE, Failure, main, wait_for
from desktop_test import WINDOW_LINE, Window, XDesktop

EVENT_TEXT = "Сегодняшнее событие из файла"


class WineDesktop(XDesktop):
    TAG = "e2e-windows"
    WORK_PREFIX = "zor-e2e-windows."
    SHOT_PREFIX = "windows-"
    STALE = ["windows-*.png", "windows-*.log"]
    TOOLS = dict(XDesktop.TOOLS, wine="wine", wineserver="wine")
    CLASS = "zoryanka.exe"
    ARGUMENTS = ["zip", "write_alarm"]

    @classmethod
    def missing_tools(cls):
        missing = super().missing_tools()
        if not os.path.exists("/usr/lib/wine/wine64"):
            missing["wine64"] = "wine64"
        return missing

    # --- set-up ----------------------------------------------------------

    def install(self):
        self.home = self.folder("home")
        self.prefix = self.folder("program")
        with zipfile.ZipFile(self.args.zip) as z:
            z.extractall(self.prefix)
        found = glob.glob(os.path.join(self.prefix, "**", "zoryanka.exe"), recursive=True)
        if not found:
            raise Failure(f"no zoryanka.exe in {self.args.zip}")
        self.program = found[0]
        self.program_dir = os.path.dirname(self.program)
        # Beside the program, where Wine finds the DLLs it shares with it.
        self.write_alarm = shutil.copy(self.args.write_alarm, self.program_dir)
        self.wine_env = dict(self.base_env(), WINEPREFIX=self.folder("wineprefix"), WINEDEBUG="-all",
                             WINEDLLOVERRIDES="mscoree,mshtml=")
        self.log(f"unpacked {os.path.relpath(self.program, self.prefix)} from {os.path.basename(self.args.zip)}")

    def wine(self, argv, timeout=120, env=None):
        return self.run(["wine", *argv], timeout=timeout, env=env or self.wine_env)

    def windows_path(self, path):
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def set_up(self):
        started = time.monotonic()
        self.wine(["cmd", "/c", "exit"])
        self.log(f"a fresh Wine prefix made in {time.monotonic() - started:.1f} s")
        today = datetime.date.today()
        dates = os.path.join(self.program_dir, "Dates.txt")
        with open(dates, "wb") as f:
            f.write(f"  {today:%d.%m} {EVENT_TEXT}\r\n".encode("cp1251"))
        self.wine(["reg", "add", r"HKCU\Software\Brisvale\Quillon\Dates", "/v", "item1", "/t", "REG_SZ",
                   "/d", self.windows_path(dates), "/f"])
        self.start_x()
        self.env.update({k: v for k, v in self.wine_env.items() if k.startswith("WINE")})
        self.start_tray()

    def close(self, keep_logs):
        if self.env is not None:
            subprocess.run(["wineserver", "-k"], env=self.wine_env, capture_output=True, timeout=30)
        super().close(keep_logs)

    def steps(self):
        return [self.step_icon_docks, self.step_double_click_shows_events, self.step_alarm_shows_box,
                self.step_exit_from_tray_menu]

    def program_env(self):
        return dict(self.env)

    def start_program(self):
        self.proc = self.start("zoryanka", ["wine", self.program], self.program_env())

    # --- windows ---------------------------------------------------------

    def program_windows(self):
        """The program's visible top-level windows, top first."""
        found = []
        for w in self.toplevels():
            if self.CLASS in w.classes and self.viewable(w):
                found.append((w, self.kinds(w)))
        return found

    def main_window(self):
        for w, kinds in self.program_windows():
            if w.name == TITLE and "DIALOG" not in kinds and w.width > 200:
                return w
        return None

    def tray_icon(self):
        """The icon Wine docks for the program inside trayer's panel."""
        done = self.run(["xwininfo", "-tree", "-id", hex(self.panel.id)], timeout=5, check=False)
        if done.returncode != 0:
            return None
        for m in map(WINDOW_LINE.match, done.stdout.decode(errors="replace").splitlines()):
            if m and "explorer.exe" in Window(m).classes and self.viewable(Window(m)):
                return Window(m)
        return None

    # --- the steps -------------------------------------------------------

    def step_icon_docks(self):
        self.log_step("the icon docks in the notification area and no window shows")
        self.start_program()

        def docked():
            self.alive()
            icon = self.tray_icon()
            return icon and self.colours_in(icon)
        colours = wait_for("the program's icon drawn in the notification area", docked, 60)
        if colours < 3:
            raise Failure(f"the icon in the notification area is blank ({colours} colours)")
        time.sleep(2)
        self.alive()
        shown = [w for w, _ in self.program_windows() if w.width > 1 and w.height > 1]
        if shown:
            raise Failure(f"a window shows at start: {shown}")
        self.shot("icon-only")

    def step_double_click_shows_events(self):
        self.log_step("a double-click on the icon shows the main window with the listed file's event")
        x, y = self.icon_centre()
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1"])
        self.main = wait_for(f"the main window «{TITLE}»", self.main_window, 15)
        self.log(f"  main window {self.main}")
        # The upper pane shows the event as text: many colours of antialiased
        # glyphs, where an empty pane is one colour.
        def drawn():
            colours = self.colours_in(self.main)
            return colours if colours and colours >= 8 else None
        wait_for("the main window drawn with text (8 colours or more)", drawn, 15)
        self.shot("main-window")

    def alarm_ahead(self, seconds=6):
        """An alarm due a few whole seconds ahead, written into Bud.dat beside
        the executable by the Windows alarm writer; returns its second."""
        due = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0) + datetime.timedelta(seconds=seconds)
        # The program runs with TZ=UTC, as Wine passes the zone on.
        due_text = due.strftime("%H:%M:%S")
        self.wine([self.write_alarm, self.windows_path(self.program_dir), due_text, ALARM_TEXT], timeout=60,
                  env=self.env)
        self.log(f"  alarm at {due_text} written to Bud.dat beside the executable")
        return due

    def alarm_box(self):
        # Wine gives the box no type of its own: it is the other window «Зорянка».
        for w, _ in self.program_windows():
            if w.id != self.main.id and w.name == TITLE:
                return w
        return None

    def tray_menu(self, before):
        # Nor the menu: it is the window that came.
        for w, _ in self.program_windows():
            if w.id not in before:
                return w
        return None

    def check_socket_gone(self):
        """The single copy's pipe goes with the process on Windows."""


if __name__ == "__main__":
    sys.exit(main(WineDesktop, __doc__.splitlines()[0]))
