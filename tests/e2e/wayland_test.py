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

import argparse
import ctypes
import datetime
import glob
import json
import os
import pwd
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77
TITLE = "Зорянка"
APP_ID = "zoryanka"
COVER_ID = "zor-e2e-cover"
TOOLS = {
    "sway": "sway",
    "swaymsg": "sway",
    "waybar": "waybar",
    "grim": "grim",
    "dbus-daemon": "dbus-daemon",
    "dbus-send": "dbus-bin",
}
QT_WAYLAND_PLUGIN = "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"
EXECUTABLE_PLACES = ["opt/zoryanka/zoryanka", "zoryanka", "bin/zoryanka"]
# Run as root, the desktop runs as this user: the compositor will not run as root.
ORDINARY_USER = "nobody"


class Failure(Exception):
    pass


def log(text):
    print(f"e2e-wayland: {text}", flush=True)


def stopped(signum, frame):
    raise Failure(f"stopped by signal {signum}")


def wait_for(what, probe, timeout, interval=0.1):
    deadline = time.monotonic() + timeout
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() >= deadline:
            raise Failure(f"{what}: not within {timeout} s")
        time.sleep(interval)


def missing_tools():
    missing = {tool: pkg for tool, pkg in TOOLS.items() if shutil.which(tool) is None}
    if not glob.glob(QT_WAYLAND_PLUGIN):
        missing["Qt's Wayland platform"] = "qt6-wayland"
    return missing


def die_with_parent():
    """In each child, after it took its user: the kernel ends it when this
    test is killed, so that no compositor or program outlives a timeout."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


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


class Desktop:
    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="zor-e2e-wl.")
        os.chmod(self.work, 0o755)
        self.out = args.out
        self.processes = []
        self.shots = 0
        self.env = None
        self.user = None  # (uid, gid) when run as root
        self.reports = None  # (the user's folder, the one wanted) of sanitizer reports
        if os.getuid() == 0:
            entry = pwd.getpwnam(ORDINARY_USER)
            self.user = (entry.pw_uid, entry.pw_gid)

    # --- processes -------------------------------------------------------

    def as_user(self):
        if self.user:
            return dict(user=self.user[0], group=self.user[1], extra_groups=[])
        return {}

    def start(self, name, argv, env, **kw):
        logfile = open(os.path.join(self.work, f"{name}.log"), "wb")
        proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=kw.pop("stdout", logfile),
                                stderr=logfile, preexec_fn=die_with_parent, cwd=self.home, **self.as_user(), **kw)
        logfile.close()
        self.processes.append((name, proc))
        return proc

    def run(self, argv, timeout=10, env=None, as_user=True, check=True):
        try:
            done = subprocess.run(argv, env=env or self.env, capture_output=True, timeout=timeout,
                                  preexec_fn=die_with_parent, cwd=self.home, **(self.as_user() if as_user else {}))
        except subprocess.TimeoutExpired:
            raise Failure(f"{argv[0]} did not end within {timeout} s")
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({done.returncode}): {done.stderr.decode(errors='replace').strip()}")
        return done

    @staticmethod
    def end(proc, grace=3):
        if proc.poll() is not None:
            return
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(grace)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(grace)

    def close(self, keep_logs):
        for _, proc in reversed(self.processes):
            self.end(proc)
        if self.reports:
            made, wanted = self.reports
            for report in glob.glob(os.path.join(made, "*")):
                shutil.copy(report, wanted)
        if keep_logs:
            for name, _ in self.processes:
                path = os.path.join(self.work, f"{name}.log")
                if os.path.exists(path):
                    shutil.copy(path, os.path.join(self.out, f"{name}.log"))
        shutil.rmtree(self.work, ignore_errors=True)

    # --- set-up ----------------------------------------------------------

    def folder(self, name):
        path = os.path.join(self.work, name)
        os.makedirs(path, mode=0o700, exist_ok=True)
        if self.user:
            os.chown(path, *self.user)
        return path

    def install(self):
        self.home = self.folder("home")
        for sub in ("config", "data", "cache", "runtime"):
            self.folder(sub)
        prefix = os.path.join(self.work, "prefix")
        # The install, as this test's own user, sees only the temporary home;
        # its files stay readable to the desktop's user.
        env = self.base_env()
        self.run([self.args.cmake, "--install", self.args.build, "--prefix", prefix], timeout=60, env=env,
                 as_user=False)
        for place in EXECUTABLE_PLACES:
            path = os.path.join(prefix, place)
            if os.path.isfile(path) and os.access(path, os.X_OK):
                with open(path, "rb") as f:
                    if f.read(4) == b"\x7fELF":
                        self.program = path
                        break
        else:
            raise Failure(f"no executable zoryanka in {prefix} (looked at {', '.join(EXECUTABLE_PLACES)})")
        # The test's own tools beside it, where the desktop's user can run
        # them whatever the build folder lets others read.
        tools = os.path.join(self.work, "tools")
        os.makedirs(tools, mode=0o755)
        self.write_alarm = shutil.copy(self.args.write_alarm, tools)
        self.cover_window = shutil.copy(self.args.cover_window, tools)
        entries = [os.path.basename(p) for p in glob.glob(os.path.join(prefix, "share/applications/*.desktop"))]
        if entries != [APP_ID + ".desktop"]:
            raise Failure(f"the menu entry installed is {entries}, not {APP_ID}.desktop that the app_id names")
        log(f"installed {os.path.relpath(self.program, prefix)} into a temporary prefix"
            + (f"; the desktop runs as {ORDINARY_USER}" if self.user else ""))

    def base_env(self):
        w = self.work
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "LANG": "C.UTF-8",
            "TZ": "UTC",
            "HOME": os.path.join(w, "home"),
            "XDG_CONFIG_HOME": os.path.join(w, "config"),
            "XDG_DATA_HOME": os.path.join(w, "data"),
            "XDG_CACHE_HOME": os.path.join(w, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(w, "runtime"),
            # No way to the system's bus.
            "DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" + os.path.join(w, "no-bus"),
            "NO_AT_BRIDGE": "1",
        }
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        if "ASAN_OPTIONS" in env:
            # Qt's Wayland platform leaves its protocol objects and a few more
            # of its own allocations behind at the end of every process, in
            # libraries that are no part of the program (some unloaded by then,
            # so no suppression can name them): the leak check of the
            # program's own code is the unit tests' and the X test's. Every
            # other check of the address sanitizer stays.
            env["ASAN_OPTIONS"] += ":detect_leaks=0"
            if self.user:
                env["ASAN_OPTIONS"] = self.reports_of_the_user(env["ASAN_OPTIONS"])
        return env

    def reports_of_the_user(self, options):
        """A sanitizer build's report files, which the desktop's user cannot
        write where this test's user wants them: they go to a folder of that
        user's and are copied over at the end."""
        fields = options.split(":")
        for i, field in enumerate(fields):
            if field.startswith("log_path="):
                wanted = field[len("log_path="):]
                self.reports = (self.folder("sanitizer"), os.path.dirname(wanted))
                fields[i] = "log_path=" + os.path.join(self.reports[0], os.path.basename(wanted))
        return ":".join(fields)

    def write(self, name, text):
        path = os.path.join(self.work, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o644)
        return path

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
        log("private session bus up")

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
        log(f"headless sway on {self.env['WAYLAND_DISPLAY']}, focus_on_window_activation {policy}")

    def start_bar(self):
        config = self.write("waybar.json", json.dumps({
            "layer": "top", "position": "top", "height": 30,
            "modules-left": [], "modules-center": [], "modules-right": ["tray"],
            "tray": {"spacing": 8, "icon-size": 22},
        }))
        style = self.write("waybar.css", "* { font-size: 12px; } window#waybar { background: #303030; }\n")
        self.start("waybar", ["waybar", "--config", config, "--style", style], self.env)
        wait_for("waybar's StatusNotifier watcher on the bus", lambda: self.name_has_owner("org.kde.StatusNotifierWatcher"), 15)
        log("waybar's tray up")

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

    def shot(self, name):
        self.shots += 1
        path = os.path.join(self.out, f"wayland-{self.shots}-{name}.png")
        inside = os.path.join(self.folder("shots"), "shot.png")
        self.run(["grim", inside])
        shutil.copy(inside, path)
        log(f"  screenshot {os.path.basename(path)}")

    def alive(self):
        if self.proc.poll() is not None:
            raise Failure(f"the program ended unexpectedly with code {self.proc.returncode} (see zoryanka.log)")

    def program_env(self, token=None):
        env = dict(self.env)
        env["QT_QPA_PLATFORM"] = "wayland"
        if token:
            env["XDG_ACTIVATION_TOKEN"] = token
        return env

    # --- the steps -------------------------------------------------------

    def step_starts_with_item_only(self):
        log("1. the program starts natively with only its StatusNotifier item")
        self.proc = self.start("zoryanka", [self.program], self.program_env())

        def item():
            self.alive()
            return self.program_item()
        self.item = wait_for("the program's item registered with waybar's watcher", item, 15)
        log(f"  item {self.item[0]}{self.item[1]}")
        time.sleep(1.5)
        self.alive()
        if self.program_views():
            raise Failure(f"a window shows at start: {self.program_views()}")

    def activate_item(self):
        service, path = self.item
        if self.dbus(f"--dest={service}", path, "org.kde.StatusNotifierItem.Activate", "int32:0", "int32:0") is None:
            raise Failure("the item did not answer Activate")

    def step_activate_toggles(self):
        log("2. the item's Activate shows the main window and hides it again")
        self.activate_item()
        main = wait_for(f"the main window «{TITLE}» shown by Activate", self.main_window, 10)
        if main.get("shell") != "xdg_shell":
            raise Failure(f"the main window is no native Wayland window: shell {main.get('shell')}")
        log(f"  main window con {main['id']}, {main['rect']['width']}x{main['rect']['height']}, focused {main['focused']}")
        self.shot("main-window")
        self.activate_item()
        wait_for("the main window hidden by a second Activate", lambda: self.main_window() is None, 10)

    def second_start(self, token=None):
        done = self.run([self.program], env=self.program_env(token), timeout=10)
        if done.returncode != 0:
            raise Failure(f"the second copy ended with code {done.returncode}")
        self.alive()

    def step_second_start(self):
        log("3. a second start shows the hidden window; with a token it comes forward")
        self.second_start()
        wait_for("the main window shown by the second start", self.main_window, 10)
        cover = self.start("cover", [self.cover_window, COVER_ID], self.program_env())

        def cover_focused():
            return any(v.get("app_id") == COVER_ID and v["focused"] for v in self.views())
        wait_for("another program's window taking the focus", cover_focused, 10)

        # The compositor's default: a window activated with a token is marked urgent.
        self.second_start(activation_token(self.display_path))
        main = wait_for("the main window marked urgent by the second start (policy urgent)",
                        lambda: (self.main_window() or {}).get("urgent") and self.main_window(), 5)
        if main["focused"]:
            raise Failure("under the policy urgent the main window took the focus")
        log("  policy urgent: marked urgent, the other window keeps the focus")
        self.shot("urgent")

        # The policy focus: the same start gives it the focus.
        self.run(["swaymsg", "focus_on_window_activation", "focus"])
        self.run(["swaymsg", f"[app_id=\"{COVER_ID}\"] focus"])
        wait_for("the other window focused again", cover_focused, 5)
        self.second_start(activation_token(self.display_path))
        wait_for("the main window focused by the second start (policy focus)",
                 lambda: (self.main_window() or {}).get("focused"), 5)
        log("  policy focus: the main window takes the focus")
        self.shot("focused")
        self.end(cover)

    def step_alarm_shows_box(self):
        log("4. an alarm due a few seconds ahead shows its box at that second")
        main_id = self.main_window()["id"]
        due = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0) + datetime.timedelta(seconds=4)
        due_text = due.strftime("%H:%M:%S")
        self.run([self.write_alarm, os.path.join(self.env["XDG_DATA_HOME"], "zoryanka"), due_text,
                  "Пора проверить будильник"])
        log(f"  alarm at {due_text} written to Bud.dat")

        def box():
            self.alive()
            for v in self.program_views():
                if v["id"] != main_id and v.get("name") == TITLE:
                    return v
            return None
        found = wait_for("the alarm's box", box, 12, interval=0.05)
        late = (datetime.datetime.now(datetime.timezone.utc) - due).total_seconds()
        log(f"  box con {found['id']} seen {late:+.2f} s from its second")
        if late < 0:
            raise Failure(f"the alarm's box showed before its second ({late:.2f} s)")
        if late >= 2:
            raise Failure(f"the alarm's box showed {late:.2f} s after its second")
        self.shot("alarm-box")
        self.run(["swaymsg", f"[con_id={found['id']}] kill"])
        wait_for("the box closed", lambda: all(v["id"] != found["id"] for v in self.program_views()), 10)

    def step_end(self):
        log("5. SIGTERM ends the program as «Выход» does")
        self.proc.send_signal(signal.SIGTERM)
        try:
            code = self.proc.wait(15)
        except subprocess.TimeoutExpired as e:
            raise Failure("the program did not end within 15 s of SIGTERM") from e
        if code != 0:
            raise Failure(f"the program ended with code {code}")
        wait_for("the item gone from the watcher", lambda: not any(
            i.partition("/")[0] == self.item[0] for i in self.registered_items()), 5)
        socket_path = os.path.join(self.env["XDG_RUNTIME_DIR"], "zoryanka.sock")
        if os.path.exists(socket_path):
            raise Failure(f"the program left its socket {socket_path} behind")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build")
    parser.add_argument("--write-alarm")
    parser.add_argument("--cover-window")
    parser.add_argument("--out")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--check-tools", action="store_true")
    args = parser.parse_args()

    missing = missing_tools()
    if missing:
        packages = " ".join(sorted(set(missing.values())))
        print(f"e2e-wayland: SKIPPED: missing {', '.join(sorted(missing))}; install the Debian packages: {packages}\n"
              f"  as root: apt-get install -y {packages}", flush=True)
        return SKIP
    if args.check_tools:
        return 0
    if not (args.build and args.write_alarm and args.cover_window and args.out):
        parser.error("--build, --write-alarm, --cover-window and --out are needed")
    for name in ("build", "write_alarm", "cover_window", "out"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    os.makedirs(args.out, exist_ok=True)
    for old in glob.glob(os.path.join(args.out, "wayland-*")):
        os.remove(old)

    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, stopped)
    desktop = Desktop(args)
    failed = True
    started = time.monotonic()
    try:
        desktop.install()
        desktop.start_bus()
        desktop.start_compositor("urgent")
        desktop.start_bar()
        desktop.step_starts_with_item_only()
        desktop.step_activate_toggles()
        desktop.step_second_start()
        desktop.step_alarm_shows_box()
        desktop.step_end()
        failed = False
    except Failure as e:
        print(f"e2e-wayland: FAILED: {e}", flush=True)
        if desktop.env and desktop.env.get("WAYLAND_DISPLAY"):
            try:
                for v in desktop.views():
                    print(f"e2e-wayland:   view: {v.get('app_id')!r} {v.get('name')!r} pid {v.get('pid')} "
                          f"focused {v.get('focused')} urgent {v.get('urgent')}", flush=True)
                desktop.shot("failure")
            except (Failure, OSError, subprocess.SubprocessError, ValueError):
                pass
    finally:
        desktop.close(keep_logs=failed)
    if failed:
        print(f"e2e-wayland: screenshots and logs in {args.out}", flush=True)
        return 1
    log(f"all steps held in {time.monotonic() - started:.1f} s; screenshots in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
