#!/usr/bin/env python3
"""The installed program on a real Wayland compositor, natively (Qt's Wayland
platform), driven as a user would.

Installs the build into a temporary prefix and starts, each as an ordinary
user (run as root, the user nobody, with a temporary home and runtime
folder it owns): a private session bus, a headless compositor (sway) and
waybar with only its tray as the notification area. Then, step by step:

1. the program starts with only its StatusNotifier item, registered with
   waybar's watcher, and no window;
2. the item's Activate shows the main window «Зорянка» (app_id zoryanka,
   a Wayland window, not an X one) and hides it again;
3. a second start shows the hidden window; with another window focused, a
   second start given an activation token (as a launcher gives one) marks
   the window urgent under the compositor's default policy and focuses it
   under focus_on_window_activation focus;
4. an alarm due a few seconds ahead shows its box at that second;
5. SIGTERM ends the program, which takes its socket away.

Every wait is bounded. Exits 0 when every step held, 1 on the first that did
not (with a screenshot, grim, and the logs), 77 (skipped) when the compositor,
the bar, grim or Qt's Wayland platform are missing.

    wayland_test.py --build BUILD --write-alarm TOOL --cover-window TOOL --out FOLDER [--cmake CMAKE]
    wayland_test.py --check-tools
"""

import glob
import json
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import time

# The shared module is read from the source tree, which stays as it was.
sys.dont_write_bytecode = True
from desktop_common import TITLE, Failure, Session, end, main, wait_for

APP_ID = "zoryanka"
COVER_ID = "zor-e2e-cover"
QT_WAYLAND_PLUGIN = "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"


def wayland_string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


def activation_token(display_path, timeout=5):
    """A fresh xdg-activation token from the compositor, as a launcher asks for
    one for the program it starts: the Wayland wire protocol spoken directly."""
    conn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    conn.settimeout(timeout)
    conn.connect(display_path)
    buffered = b""

    def send(obj, opcode, payload=b""):
        conn.sendall(struct.pack("<II", obj, ((8 + len(payload)) << 16) | opcode) + payload)

    def events():
        nonlocal buffered
        while True:
            while len(buffered) >= 8:
                obj, word = struct.unpack_from("<II", buffered)
                size = word >> 16
                if len(buffered) < size:
                    break
                yield obj, word & 0xFFFF, buffered[8:size]
                buffered = buffered[size:]
            chunk = conn.recv(4096)
            if not chunk:
                raise Failure("the compositor closed the connection")
            buffered += chunk

    def string_at(payload, offset):
        (n,) = struct.unpack_from("<I", payload, offset)
        return payload[offset + 4:offset + 3 + n].decode()

    try:
        send(1, 1, struct.pack("<I", 2))  # wl_display.get_registry -> 2
        send(1, 0, struct.pack("<I", 3))  # wl_display.sync -> 3
        global_name = None
        for obj, opcode, payload in events():
            if obj == 1 and opcode == 0:
                raise Failure("the compositor reported an error")
            if obj == 2 and opcode == 0 and string_at(payload, 4) == "xdg_activation_v1":
                global_name = struct.unpack_from("<I", payload)[0]
            if obj == 3:
                break
        if global_name is None:
            raise Failure("the compositor offers no xdg_activation_v1")
        # wl_registry.bind -> 4; get_activation_token -> 5; commit
        send(2, 0, struct.pack("<I", global_name) + wayland_string("xdg_activation_v1") + struct.pack("<II", 1, 4))
        send(4, 1, struct.pack("<I", 5))
        send(5, 3)
        for obj, opcode, payload in events():
            if obj == 1 and opcode == 0:
                raise Failure("the compositor refused the activation token")
            if obj == 5 and opcode == 0:
                return string_at(payload, 0)
    finally:
        conn.close()


class WaylandDesktop(Session):
    TAG = "e2e-wayland"
    WORK_PREFIX = "zor-e2e-wl."
    SHOT_PREFIX = "wayland-"
    STALE = ["wayland-*"]
    TOOLS = {
        "sway": "sway",
        "swaymsg": "sway",
        "waybar": "waybar",
        "grim": "grim",
        "dbus-daemon": "dbus-daemon",
        "dbus-send": "dbus-bin",
    }
    TOOL_ARGUMENTS = ["cover_window"]
    # The compositor will not run as root.
    ORDINARY_USER = "nobody"

    @classmethod
    def missing_tools(cls):
        missing = super().missing_tools()
        if not glob.glob(QT_WAYLAND_PLUGIN):
            missing["Qt's Wayland platform"] = "qt6-wayland"
        return missing

    def install(self):
        super().install()
        entries = [os.path.basename(p) for p in glob.glob(os.path.join(self.prefix, "share/applications/*.desktop"))]
        if entries != [APP_ID + ".desktop"]:
            raise Failure(f"the menu entry installed is {entries}, not {APP_ID}.desktop that the app_id names")

    def env_for_desktop(self, env):
        if "ASAN_OPTIONS" in env:
            # Qt's Wayland platform leaves its protocol objects and a few more
            # of its own allocations behind at the end of every process, in
            # libraries that are no part of the program (some unloaded by then,
            # so no suppression can name them): the leak check of the
            # program's own code is the unit tests' and the X test's. Every
            # other check of the address sanitizer stays.
            env["ASAN_OPTIONS"] += ":detect_leaks=0"
        return env

    def set_up(self):
        self.start_bus()
        self.start_compositor("urgent")
        self.start_bar()

    def steps(self):
        return [self.step_starts_with_item_only, self.step_activate_toggles, self.step_second_start,
                self.step_alarm_shows_box, self.step_end]

    def can_report(self):
        return bool(self.env and self.env.get("WAYLAND_DISPLAY"))

    def report_state(self):
        for v in self.views():
            print(f"{self.TAG}:   view: {v.get('app_id')!r} {v.get('name')!r} pid {v.get('pid')} "
                  f"focused {v.get('focused')} urgent {v.get('urgent')}", flush=True)

    # --- set-up ----------------------------------------------------------

    def start_bus(self):
        # A bus of its own with no services to start: nothing of the machine's
        # desktop is launched through it.
        config = self.write("bus.conf", f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={self.work}/runtime</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
        env = self.base_env()
        bus = self.start("dbus-daemon", ["dbus-daemon", "--config-file", config, "--nofork", "--print-address=1"],
                         env, stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise Failure("the private session bus did not start (see dbus-daemon.log)")
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.env = env
        self.log("private session bus up")

    def start_compositor(self, policy):
        config = self.write("sway.conf", f"""output HEADLESS-1 resolution 1024x768
xwayland disable
focus_on_window_activation {policy}
""")
        env = dict(self.env)
        env.update(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        self.sway = self.start("sway", ["sway", "--config", config], env)
        runtime = env["XDG_RUNTIME_DIR"]

        def sockets():
            if self.sway.poll() is not None:
                raise Failure(f"sway ended at start with code {self.sway.returncode} (see sway.log)")
            displays = [p for p in glob.glob(os.path.join(runtime, "wayland-*")) if not p.endswith(".lock")]
            ipc = glob.glob(os.path.join(runtime, "sway-ipc.*.sock"))
            return (displays[0], ipc[0]) if displays and ipc else None
        self.display_path, ipc = wait_for("sway's sockets", sockets, 15)
        self.env.update(WAYLAND_DISPLAY=os.path.basename(self.display_path), SWAYSOCK=ipc)
        wait_for("sway answering", lambda: self.run(["swaymsg", "-t", "get_outputs"], check=False).returncode == 0, 10)
        self.log(f"headless sway on {self.env['WAYLAND_DISPLAY']}, focus_on_window_activation {policy}")

    def start_bar(self):
        config = self.write("waybar.json", json.dumps({
            "layer": "top", "position": "top", "height": 30,
            "modules-left": [], "modules-center": [], "modules-right": ["tray"],
            "tray": {"spacing": 8, "icon-size": 22},
        }))
        style = self.write("waybar.css", "* { font-size: 12px; } window#waybar { background: #303030; }\n")
        self.start("waybar", ["waybar", "--config", config, "--style", style], self.env)
        wait_for("waybar's StatusNotifier watcher on the bus", lambda: self.name_has_owner("org.kde.StatusNotifierWatcher"), 15)
        self.log("waybar's tray up")

    # --- questions -------------------------------------------------------

    def dbus(self, *argv):
        done = self.run(["dbus-send", "--session", "--print-reply", *argv], check=False, timeout=5)
        return done.stdout.decode(errors="replace") if done.returncode == 0 else None

    def name_has_owner(self, name):
        reply = self.dbus("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                          f"string:{name}")
        return reply is not None and "boolean true" in reply

    def registered_items(self):
        reply = self.dbus("--dest=org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                          "org.freedesktop.DBus.Properties.Get", "string:org.kde.StatusNotifierWatcher",
                          "string:RegisteredStatusNotifierItems")
        if reply is None:
            return []
        return [line.split('"')[1] for line in reply.splitlines() if line.strip().startswith("string ")]

    def program_item(self):
        """The program's item: service and path, as registered with the watcher."""
        for item in self.registered_items():
            service, slash, path = item.partition("/")
            pid = self.dbus("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus.GetConnectionUnixProcessID", f"string:{service}")
            if pid and pid.split()[-1] == str(self.proc.pid):
                return service, (slash + path) if path else "/StatusNotifierItem"
        return None

    def views(self):
        """Every window the compositor shows or keeps, as sway's tree has them."""
        tree = json.loads(self.run(["swaymsg", "-t", "get_tree", "--raw"]).stdout)
        found = []

        def walk(node, floating=False):
            if node.get("type") in ("con", "floating_con") and ("app_id" in node or "window_properties" in node) \
                    and not node.get("nodes"):
                found.append(dict(node, floating=floating))
            for child in node.get("nodes", []):
                walk(child, floating)
            for child in node.get("floating_nodes", []):
                walk(child, True)
        walk(tree)
        return found

    def program_views(self):
        return [v for v in self.views() if v.get("app_id") == APP_ID and v.get("pid") == self.proc.pid]

    def main_window(self):
        for v in self.program_views():
            if v.get("name") == TITLE and not v["floating"]:
                return v
        return None

    def capture(self, path):
        # Written where the desktop's user may write, then copied out.
        inside = os.path.join(self.folder("shots"), "shot.png")
        self.run(["grim", inside])
        shutil.copy(inside, path)

    def program_env(self, token=None):
        env = dict(self.env)
        env["QT_QPA_PLATFORM"] = "wayland"
        if token:
            env["XDG_ACTIVATION_TOKEN"] = token
        return env

    # --- the steps -------------------------------------------------------

    def step_starts_with_item_only(self):
        self.log("1. the program starts natively with only its StatusNotifier item")
        self.start_program()

        def item():
            self.alive()
            return self.program_item()
        self.item = wait_for("the program's item registered with waybar's watcher", item, 15)
        self.log(f"  item {self.item[0]}{self.item[1]}")
        time.sleep(1.5)
        self.alive()
        if self.program_views():
            raise Failure(f"a window shows at start: {self.program_views()}")

    def activate_item(self):
        service, path = self.item
        if self.dbus(f"--dest={service}", path, "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0") is None:
            raise Failure("the item did not answer Activate")

    def step_activate_toggles(self):
        self.log("2. the item's Activate shows the main window and hides it again")
        self.activate_item()
        main = wait_for(f"the main window «{TITLE}» shown by Activate", self.main_window, 10)
        if main.get("shell") != "xdg_shell":
            raise Failure(f"the main window is no native Wayland window: shell {main.get('shell')}")
        self.log(f"  main window con {main['id']}, {main['rect']['width']}x{main['rect']['height']}, focused {main['focused']}")
        self.shot("main-window")
        self.activate_item()
        wait_for("the main window hidden by a second Activate", lambda: self.main_window() is None, 10)

    def step_second_start(self):
        self.log("3. a second start shows the hidden window; with a token it comes forward")
        self.second_start()
        wait_for("the main window shown by the second start", self.main_window, 10)
        cover = self.start("cover", [self.tools["cover_window"], COVER_ID], self.program_env())

        def cover_focused():
            return any(v.get("app_id") == COVER_ID and v["focused"] for v in self.views())
        wait_for("another program's window taking the focus", cover_focused, 10)

        # The compositor's default: a window activated with a token is marked urgent.
        self.second_start(self.program_env(activation_token(self.display_path)))
        main = wait_for("the main window marked urgent by the second start (policy urgent)",
                        lambda: (self.main_window() or {}).get("urgent") and self.main_window(), 5)
        if main["focused"]:
            raise Failure("under the policy urgent the main window took the focus")
        self.log("  policy urgent: marked urgent, the other window keeps the focus")
        self.shot("urgent")

        # The policy focus: the same start gives it the focus.
        self.run(["swaymsg", "focus_on_window_activation", "focus"])
        self.run(["swaymsg", f"[app_id=\"{COVER_ID}\"] focus"])
        wait_for("the other window focused again", cover_focused, 5)
        self.second_start(self.program_env(activation_token(self.display_path)))
        wait_for("the main window focused by the second start (policy focus)",
                 lambda: (self.main_window() or {}).get("focused"), 5)
        self.log("  policy focus: the main window takes the focus")
        self.shot("focused")
        end(cover)

    def step_alarm_shows_box(self):
        self.log("4. an alarm due a few seconds ahead shows its box at that second")
        main_id = self.main_window()["id"]
        due = self.alarm_ahead()

        def box():
            self.alive()
            for v in self.program_views():
                if v["id"] != main_id and v.get("name") == TITLE:
                    return v
            return None
        found = wait_for("the alarm's box", box, 12, interval=0.05)
        self.check_on_time(due, f"box con {found['id']}")
        self.shot("alarm-box")
        self.run(["swaymsg", f"[con_id={found['id']}] kill"])
        wait_for("the box closed", lambda: all(v["id"] != found["id"] for v in self.program_views()), 10)

    def step_end(self):
        self.log("5. SIGTERM ends the program as «Выход» does")
        self.proc.send_signal(signal.SIGTERM)
        self.check_ended("SIGTERM")
        wait_for("the item gone from the watcher", lambda: not any(
            i.partition("/")[0] == self.item[0] for i in self.registered_items()), 5)
        self.check_socket_gone()


if __name__ == "__main__":
    sys.exit(main(WaylandDesktop, __doc__.splitlines()[0]))
