#!/bin/bash
# The program as a screen reader meets it, on a real X server (Xvfb) with
# a D-Bus session of its own and the accessibility bus: every window a
# person can open is walked through AT-SPI (xvfb/accessibility_walk.py),
# and the check fails on a top window without its role, a control a
# person can reach without a name, an opening not announced or an editor
# whose changes are not told. With QUILLET_SCREENSHOTS set, the main
# window with the focus on a push button and the search request with the
# focus on a check box are pictured there.
#
# Usage: with_xvfb.sh xvfb_accessibility.sh QUILLET FIXTURES
#   QUILLET   the program
#   FIXTURES  the folder of the fixture modules (A.QNB)
# Exits 77 (skipped) without dbus-daemon, the accessibility bus or
# python3-pyatspi.
set -u
quillet=$(realpath "$1")
fixtures=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3
for need in dbus-daemon "$launcher" "$python"; do
  command -v "$need" > /dev/null || { echo "$need is missing: skipped"; exit 77; }
done
"$python" -c "import pyatspi" 2> /dev/null || { echo "python3-pyatspi is missing: skipped"; exit 77; }

# shellcheck source=tests/qt/xvfb_steps.sh
. "$here/xvfb_steps.sh"
mkdir -m 700 run config home
export XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/config HOME=$work/home
export QUILLET_PRINTER=$work/printer.out LC_ALL=C.UTF-8
logs="quillet.log dbus.log"
cp "$fixtures/A.QNB" .
printf '%s' "$work/A.QNB" > QUILLET.DAT
truncate -s 12750 QUILLET.DAT

# A session bus of our own, and the accessibility bus on it; Qt speaks
# to the screen reader whether or not one is said to run.
dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3> bus.address 4> bus.pid 2> dbus.log ||
  fail "no D-Bus session"
DBUS_SESSION_BUS_ADDRESS=$(cat bus.address)
export DBUS_SESSION_BUS_ADDRESS
busPid=$(cat bus.pid)
"$launcher" --launch-immediately >> dbus.log 2>&1 &
launcherPid=$!
trap 'kill "$launcherPid" "$busPid" 2> /dev/null; cleanup' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
# Qt tells of every window gone that the registry still names.
export QT_LOGGING_RULES="qt.accessibility.atspi.warning=false"

"$python" "$here/xvfb/accessibility_walk.py" "$quillet" "$work" || fail "the walk failed"
echo "PASS"
