# Sourced by the start and test commands: makes sure the Debian packages they
# need are installed. When nothing is missing it does nothing at all; as root
# it installs what is missing with apt-get; otherwise it prints the command to
# run as root and stops.

# What building and running the program needs (scripts/start). The alarms'
# sounds go through the desktop's event-sound library (libcanberra0 comes
# with its -dev package); its back end for the desktop's sound server is
# whatever the desktop has installed (it depends on the server itself). The
# power-off talks to logind on the system bus through sd-bus (libsystemd0
# comes with its -dev package and is on every Debian system). Qt's Wayland
# platform lets the program run natively in a Wayland session, where the
# desktop knows its windows by their app_id and a second start may bring
# the window forward.
zor_program_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  libcanberra-dev libsystemd-dev
  qt6-translations-l10n qt6-wayland
)

# What building and running the tests and benchmarks needs (scripts/test):
# the tests start private buses, and a private sound server with a null sink
# that they reach through the library's back end for it; the end-to-end tests a
# virtual X server with a notification area, X tools and screenshots, and a
# headless Wayland compositor with a bar's tray and its screenshots; the
# screen reader test the desktop's accessibility bus and its Python client;
# the settings file's round trip a real registry editor, Wine's (64-bit only,
# about 100 MB to fetch without its recommends), which also runs the Windows
# build's tests, cross-built with MinGW-w64 (POSIX threads) and GoogleTest's
# source (scripts/build-windows); the layout check of the
# changed lines git clang-format, which comes with clang-format; the check of
# zoryanka-list's calendar an independent iCalendar reader and its rule expansion.
zor_test_packages=(
  "${zor_program_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  dbus-daemon
  pulseaudio libcanberra-pulse
  desktop-file-utils
  xvfb xauth trayer xdotool x11-utils imagemagick python3
  sway waybar grim dbus-bin
  at-spi2-core python3-gi gir1.2-atspi-2.0
  wine wine64 g++-mingw-w64-x86-64-posix googletest
  clang-format
  python3-icalendar python3-dateutil
)

# The fuzz targets' compiler and its libFuzzer (scripts/test-fuzz).
zor_fuzz_packages=(clang libclang-rt-dev)

# The virtual X server for a machine without a display; xvfb-run needs xauth.
zor_xvfb_packages=(xvfb xauth)

# Prints each of the given packages that is not installed, one a line, and
# nothing at all when every one is installed.
zor_missing_packages() {
  local pkg status
  for pkg in "$@"; do
    # One line per installed architecture; a package dpkg has never heard of
    # prints nothing and fails.
    status=$(dpkg-query -W -f='${Status}\n' "$pkg" 2>/dev/null) || status=
    if [[ $'\n'"$status"$'\n' != *$'\n''install ok installed'$'\n'* ]]; then
      printf '%s\n' "$pkg"
    fi
  done
}

# Prints, on standard error, how to install the given packages as root.
zor_install_hint() {
  echo "Missing Debian packages: $*" >&2
  echo "As root, run:" >&2
  echo "  apt-get install -y $*" >&2
  if command -v sudo >/dev/null 2>&1; then
    echo "or, if you may use sudo:" >&2
    echo "  sudo apt-get install -y $*" >&2
  fi
}

# Installs whichever of the given packages are missing when run as root;
# otherwise names them with the command to install them and exits non-zero.
zor_ensure_packages() {
  local missing=()
  mapfile -t missing < <(zor_missing_packages "$@")
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q && apt-get install -y -q --no-install-recommends "${missing[@]}" || {
      echo "apt-get could not install the packages above." >&2
      exit 1
    }
  else
    zor_install_hint "${missing[@]}"
    exit 1
  fi
}

# Says that there is no display and how to start the program under a virtual X
# server; installs that server's packages as root, or says how to get them.
# Always returns non-zero.
zor_no_display() {
  local start=$1 missing=()
  echo "No display: neither DISPLAY nor WAYLAND_DISPLAY is set. Run it under a virtual X server:" >&2
  echo "  xvfb-run -a $start" >&2
  mapfile -t missing < <(zor_missing_packages "${zor_xvfb_packages[@]}")
  [ "${#missing[@]}" -eq 0 ] && return 1
  if [ "$(id -u)" -eq 0 ]; then
    echo "xvfb-run comes with the packages ${zor_xvfb_packages[*]}; installing what is missing." >&2
    zor_ensure_packages "${missing[@]}" >&2
  else
    echo "xvfb-run comes with the packages ${zor_xvfb_packages[*]}." >&2
    zor_install_hint "${missing[@]}"
  fi
  return 1
}
