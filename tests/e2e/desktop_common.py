"""What the desktop tests share: the installed program in a temporary prefix,
the processes they start and end, the tool check and its skip, an ordinary
user for the desktop when run as root, the alarm writer, the screenshots, the
bounded waits and the report of a run.

A test subclasses Session with its own tools, set-up and steps, and hands the
class to main().
"""

import argparse
import ctypes
import datetime
import glob
import os
import pwd
import shutil
import signal
import subprocess
import tempfile
import time

SKIP = 77
TITLE = "Зорянка"
ALARM_TEXT = "Пора проверить будильник"
# Where an install may put the executable, below the prefix.
EXECUTABLE_PLACES = ["opt/zoryanka/zoryanka", "zoryanka", "bin/zoryanka"]


class Failure(Exception):
    pass


def die_with_parent():
    """Run in each child before it starts (after it took its user): the kernel
    ends it if this test is killed, so that no display server or program
    outlives a test stopped by a timeout."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def stopped(signum, frame):
    raise Failure(f"stopped by signal {signum}")


def wait_for(what, probe, timeout, interval=0.1):
    """Polls probe until it returns something true, at most timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        found = probe()
        if found:
            return found
        if time.monotonic() >= deadline:
            raise Failure(f"{what}: not within {timeout} s")
        time.sleep(interval)


def end(proc, grace=3):
    if proc.poll() is not None:
        return
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(grace)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait(grace)


def skip_text(tag, missing):
    """What a skip says: the tools missing and the Debian packages that bring them."""
    packages = " ".join(sorted(set(missing.values())))
    return (f"{tag}: SKIPPED: missing {', '.join(sorted(missing))}; install the Debian packages: {packages}\n"
            f"  as root: apt-get install -y {packages}")


class Session:
    """One run of the installed program on a private desktop: a temporary
    work folder with the home, settings, data and runtime folders, the
    processes started there (ended in reverse order) and its screenshots."""

    TAG = "e2e"  # the start of every line this test prints
    WORK_PREFIX = "zor-e2e."
    SHOT_PREFIX = ""  # the start of a screenshot's name in the output folder
    STALE = []  # patterns of an earlier run's files in the output folder, removed at start
    TOOLS = {}  # command -> Debian package
    # The options naming what the test runs: the build to install and the
    # alarm writer unless a subclass says otherwise.
    ARGUMENTS = ["build", "write_alarm"]
    TOOL_ARGUMENTS = []  # options naming a further tool of this test's, copied beside the install
    # Run as root, the desktop runs as this user; None keeps this test's own.
    ORDINARY_USER = None

    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix=self.WORK_PREFIX)
        self.out = args.out
        self.processes = []  # (name, Popen)
        self.shots = 0
        self.step_number = 0
        self.env = None
        self.home = None
        self.proc = None
        self.program = None
        self.user = None  # (uid, gid) when run as root
        self.reports = None  # (the user's folder, the one wanted) of sanitizer reports
        if self.ORDINARY_USER and os.getuid() == 0:
            entry = pwd.getpwnam(self.ORDINARY_USER)
            self.user = (entry.pw_uid, entry.pw_gid)
            # The desktop's user walks through it to its own folders and the install.
            os.chmod(self.work, 0o755)

    # --- what a subclass tells -------------------------------------------

    @classmethod
    def missing_tools(cls):
        """The tools missing, each with the Debian package that brings it."""
        return {tool: pkg for tool, pkg in cls.TOOLS.items() if shutil.which(tool) is None}

    def set_up(self):
        raise NotImplementedError

    def steps(self):
        raise NotImplementedError

    def capture(self, path):
        """A screenshot of the whole screen into path."""
        raise NotImplementedError

    def env_for_desktop(self, env):
        """This test's changes to the environment every process starts with."""
        return env

    def program_env(self):
        raise NotImplementedError

    def can_report(self):
        return self.env is not None

    def report_state(self):
        """Prints what the desktop shows when a step failed."""

    # --- output ----------------------------------------------------------

    def log(self, text):
        print(f"{self.TAG}: {text}", flush=True)

    def log_step(self, text):
        """The start of the next step, numbered."""
        self.step_number += 1
        self.log(f"{self.step_number}. {text}")

    def shot(self, name):
        self.shots += 1
        path = os.path.join(self.out, f"{self.SHOT_PREFIX}{self.shots}-{name}.png")
        self.capture(path)
        self.log(f"  screenshot {os.path.basename(path)}")
        return path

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

    def output(self, argv, timeout=10):
        """What a command that must succeed prints."""
        return self.run(argv, timeout=timeout).stdout.decode(errors="replace")

    def close(self, keep_logs):
        for _, proc in reversed(self.processes):
            end(proc)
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
        """A folder of the work folder's, the desktop's user's own."""
        path = os.path.join(self.work, name)
        os.makedirs(path, mode=0o700, exist_ok=True)
        if self.user:
            os.chown(path, *self.user)
        return path

    def install(self):
        self.home = self.folder("home")
        for sub in ("config", "data", "cache", "runtime"):
            self.folder(sub)
        self.prefix = os.path.join(self.work, "prefix")
        # The install, as this test's own user, sees only the temporary home,
        # whatever its rules do; its files stay readable to the desktop's user.
        self.run([self.args.cmake, "--install", self.args.build, "--prefix", self.prefix], timeout=60,
                 env=self.base_env(), as_user=False)
        for place in EXECUTABLE_PLACES:
            path = os.path.join(self.prefix, place)
            if os.path.isfile(path) and os.access(path, os.X_OK):
                with open(path, "rb") as f:
                    if f.read(4) == b"\x7fELF":
                        self.program = path
                        break
        if not self.program:
            raise Failure(f"no executable zoryanka in {self.prefix} (looked at {', '.join(EXECUTABLE_PLACES)})")
        # The test's own tools beside it, where the desktop's user can run
        # them whatever the build folder lets others read.
        tools = os.path.join(self.work, "tools")
        os.makedirs(tools, mode=0o755)
        self.write_alarm = shutil.copy(self.args.write_alarm, tools)
        self.tools = {name: shutil.copy(getattr(self.args, name), tools) for name in self.TOOL_ARGUMENTS}
        self.log(f"installed {os.path.relpath(self.program, self.prefix)} into a temporary prefix"
                 + (f"; the desktop runs as {self.ORDINARY_USER}" if self.user else ""))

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
            # The program's socket in the same folder, not the user's own.
            "ZORYANKA_RUNTIME_DIR": os.path.join(w, "runtime"),
            # No way to the system's bus.
            "DBUS_SYSTEM_BUS_ADDRESS": "unix:path=" + os.path.join(w, "no-bus"),
            "NO_AT_BRIDGE": "1",
        }
        # A sanitizer build keeps its settings.
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                env[name] = os.environ[name]
        env = self.env_for_desktop(env)
        if self.user and "ASAN_OPTIONS" in env:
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
        """A file of the work folder's that the desktop's user can read."""
        path = os.path.join(self.work, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o644)
        return path

    # --- the program -----------------------------------------------------

    def start_program(self):
        self.proc = self.start("zoryanka", [self.program], self.program_env())

    def alive(self):
        if self.proc.poll() is not None:
            raise Failure(f"the program ended unexpectedly with code {self.proc.returncode} (see zoryanka.log)")

    def second_start(self, env=None):
        """A second copy of the program, which must hand over and end at once."""
        try:
            second = subprocess.run([self.program], env=env or self.program_env(), cwd=self.home,
                                    capture_output=True, timeout=10, preexec_fn=die_with_parent, **self.as_user())
        except subprocess.TimeoutExpired as e:
            raise Failure("the second copy did not end within 10 s") from e
        if second.returncode != 0:
            raise Failure(f"the second copy ended with code {second.returncode}: {second.stderr.decode(errors='replace')}")
        self.alive()

    def alarm_ahead(self, seconds=4):
        """An alarm due a few whole seconds ahead, written into Bud.dat of the
        user's data folder ($XDG_DATA_HOME/zoryanka); returns its second."""
        due = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0) + datetime.timedelta(seconds=seconds)
        due_text = due.strftime("%H:%M:%S")
        self.run([self.write_alarm, os.path.join(self.env["XDG_DATA_HOME"], "zoryanka"), due_text, ALARM_TEXT])
        self.log(f"  alarm at {due_text} written to Bud.dat")
        return due

    def check_on_time(self, due, box):
        """The alarm's box, just seen, showed at its second: not before it, and
        less than two seconds after it."""
        late = (datetime.datetime.now(datetime.timezone.utc) - due).total_seconds()
        self.log(f"  {box} seen {late:+.2f} s from its second")
        if late < 0:
            raise Failure(f"the alarm's box showed before its second ({late:.2f} s)")
        if late >= 2:
            raise Failure(f"the alarm's box showed {late:.2f} s after its second")

    def check_ended(self, cause):
        """The program ends, with code 0, soon after cause."""
        try:
            code = self.proc.wait(15)
        except subprocess.TimeoutExpired as e:
            raise Failure(f"the program did not end within 15 s of {cause}") from e
        if code != 0:
            raise Failure(f"the program ended with code {code}")

    def check_socket_gone(self):
        socket_path = os.path.join(self.env["ZORYANKA_RUNTIME_DIR"], "zoryanka.sock")
        if os.path.exists(socket_path):
            raise Failure(f"the program left its socket {socket_path} behind")


def main(session_class, description):
    """Checks the tools (77 when missing), then sets up the session and runs
    its steps: 0 when every step held, 1 on the first that did not, with a
    screenshot of that moment and the logs."""
    tag = session_class.TAG
    parser = argparse.ArgumentParser(description=description)
    for name in [*session_class.ARGUMENTS, *session_class.TOOL_ARGUMENTS]:
        parser.add_argument("--" + name.replace("_", "-"))
    parser.add_argument("--out", help="where the screenshots go")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--check-tools", action="store_true",
                        help="only say whether the desktop's tools are there (77 when not)")
    args = parser.parse_args()

    missing = session_class.missing_tools()
    if missing:
        print(skip_text(tag, missing), flush=True)
        return SKIP
    if args.check_tools:
        return 0
    needed = [*session_class.ARGUMENTS, *session_class.TOOL_ARGUMENTS, "out"]
    if not all(getattr(args, name) for name in needed):
        parser.error(", ".join("--" + n.replace("_", "-") for n in needed[:-1]) + f" and --{needed[-1]} are needed")
    for name in needed:
        setattr(args, name, os.path.abspath(getattr(args, name)))

    os.makedirs(args.out, exist_ok=True)
    for pattern in session_class.STALE:
        for old in glob.glob(os.path.join(args.out, pattern)):
            os.remove(old)

    # A timeout of the test runner, or ^C, still ends what was started.
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, stopped)
    session = session_class(args)
    failed = True
    started = time.monotonic()
    try:
        session.install()
        session.set_up()
        for step in session.steps():
            step()
        failed = False
    except Failure as e:
        print(f"{tag}: FAILED: {e}", flush=True)
        if session.can_report():
            try:
                session.report_state()
                session.shot("failure")
            except (Failure, OSError, subprocess.SubprocessError, ValueError):
                pass
    finally:
        session.close(keep_logs=failed)
    if failed:
        print(f"{tag}: screenshots and logs in {args.out}", flush=True)
        return 1
    session.log(f"all steps held in {time.monotonic() - started:.1f} s; screenshots in {args.out}")
    return 0
