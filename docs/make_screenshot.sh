#!/bin/bash
# Remakes docs/analysis.png, the picture at the top of the README: the real
# program, started from the release tree, loads a real log, builds an analysis
# over it and is photographed. Run it from anywhere, with or without
# `xvfb-run -a` in front: it always starts its own X server (1280x800, 24 bit,
# 96 dpi) so that the picture comes out the same.
#
#   docs/make_screenshot.sh            # writes docs/analysis.png
#   docs/make_screenshot.sh OUT.png    # writes OUT.png instead
#
# Needs: the log ../shared/realdata/logs/mhd_n55_pull.head.csv (beside the
# repository, never copied into it), the Qt build packages of the README and
# these Debian packages:
#   xvfb xdotool imagemagick dbus-x11 at-spi2-core python3-pyatspi
#
# The program keeps database.sqlite beside its executable, so a copy of
# build/korvane runs from a temporary folder: the database, the program's
# settings and everything else it writes stay there and are removed at the end.
# Widgets are found by their names through the accessibility tree and clicked
# or typed into with xdotool, so widgets that move do not break the script; a
# widget that does not show up within 30 seconds ends it, naming the widget.
set -euo pipefail

cd "$(dirname "$0")/.."
repo=$(pwd)
out=${1:-docs/analysis.png}
case $out in /*) ;; *) out=$repo/$out ;; esac
log_rel=../shared/realdata/logs/mhd_n55_pull.head.csv

die() { echo "make_screenshot.sh: $*" >&2; exit 1; }

[ -f "$log_rel" ] || die "the log $log_rel is missing (the real-data folder beside the repository); it is read from there, never copied into the repository"
log=$(cd "$(dirname "$log_rel")" && pwd)/$(basename "$log_rel")
# The program names a log after its file name up to the first dot.
log_name=$(basename "$log_rel"); log_name=${log_name%%.*}

missing=""
for tool in Xvfb xdotool import dbus-launch; do
    command -v "$tool" >/dev/null || missing="$missing $tool"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi-bus-launcher"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing="$missing pyatspi"
[ -z "$missing" ] || die "missing:$missing; install them with: apt-get install xvfb xdotool imagemagick dbus-x11 at-spi2-core python3-pyatspi"

# The release tree of the README's first command; built or brought up to date.
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
fi
cmake --build build --target korvane -j"$(nproc)"

tmp=$(mktemp -d)
xvfb_pid="" atspi_pid="" app_pid="" DBUS_SESSION_BUS_PID=""
cleanup() {
    # Only what this script started, each by its id; the accessibility bus
    # launcher was started as the leader of its own process group, which also
    # holds the bus and the registry it spawned.
    [ -z "$app_pid" ] || kill "$app_pid" 2>/dev/null || true
    [ -z "$atspi_pid" ] || kill -- "-$atspi_pid" 2>/dev/null || true
    [ -z "$DBUS_SESSION_BUS_PID" ] || kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

mkdir -p "$tmp/app" "$tmp/config" "$tmp/runtime"
chmod 700 "$tmp/runtime"
cp build/korvane "$tmp/app/"
export XDG_RUNTIME_DIR=$tmp/runtime XDG_CONFIG_HOME=$tmp/config
unset XAUTHORITY

# Our own X server on a free display number, which it reports when ready.
Xvfb -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || die "Xvfb did not start: $(cat "$tmp/xvfb.log")"
export DISPLAY=:$(head -n 1 "$tmp/display")

# A session bus and the accessibility bus, so that the program shows its widgets.
eval "$(dbus-launch --sh-syntax)"
setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >"$tmp/atspi.log" 2>&1 &
atspi_pid=$!
sleep 1

cat >"$tmp/ui.py" <<'PY'
# Finds a widget of the running program by role and name in the accessibility
# tree and prints the screen position of its centre ("x y").
#   at ROLE NAME [SCOPE...]   the first showing, enabled ROLE named NAME inside
#                             the nested widgets named SCOPE (the first one a
#                             window when a window has that name)
#   beside LABEL ROLE SCOPE   the ROLE to the right of the label LABEL
#   grid BUTTON               the table view of the module that has BUTTON
#   gone ROLE NAME [SCOPE...] waits until no such widget shows
import sys, time
import pyatspi

def usable(node):
    try:
        states = node.getState()
        return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_ENABLED)
    except Exception:
        return False

def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "korvane":
            return app
    return None

def walk(root):
    stack = [root]
    while stack:
        node = stack.pop()
        yield node
        kids = [node.getChildAtIndex(i) for i in range(node.childCount)]
        stack.extend(k for k in reversed(kids) if k is not None)

def scope_of(names):
    node = application()
    for depth, name in enumerate(names):
        if node is None:
            return None
        # The first scope is a window when one has that name (a dialog is
        # often named like the button that opens it), else any widget.
        windows = [node.getChildAtIndex(i) for i in range(node.childCount)] if depth == 0 else []
        node = next((n for n in windows if n is not None and n.name == name and usable(n)), None) \
            or next((n for n in walk(node) if n.name == name and usable(n)), None)
    return node

def find(role, name, scopes):
    scope = scope_of(scopes)
    if scope is None:
        return None
    return next((n for n in walk(scope) if n.name == name and n.getRoleName() == role and usable(n)), None)

def box(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height

def centre(node):
    x, y, w, h = box(node)
    return "%d %d" % (x + w // 2, y + h // 2)

def beside(label_name, role, scopes):
    scope = scope_of(scopes)
    label = scope and next((n for n in walk(scope) if n.name == label_name and usable(n)), None)
    if label is None:
        return None
    lx, ly, lw, lh = box(label)
    right = [n for n in walk(scope) if n.getRoleName() == role and usable(n)
             and box(n)[0] >= lx + lw and ly <= box(n)[1] + box(n)[3] // 2 <= ly + lh]
    return min(right, key=lambda n: box(n)[0], default=None)

def grid(button_name):
    button = find("push button", button_name, ["korvane"])
    if button is None:
        return None
    module = button.parent
    views = [module.getChildAtIndex(i) for i in range(module.childCount)]
    views = [v for v in views if v is not None and v.getRoleName() == "filler" and usable(v)]
    return views[-1] if views else None

def attempt(command, args):
    if command == "at":
        return find(args[0], args[1], args[2:])
    if command == "beside":
        return beside(args[0], args[1], args[2:])
    if command == "grid":
        return grid(args[0])
    raise SystemExit("unknown command " + command)

command, args = sys.argv[1], sys.argv[2:]
deadline = time.time() + 30
while True:
    try:
        if command == "gone":
            if find(args[0], args[1], args[2:]) is None:
                sys.exit(0)
        else:
            node = attempt(command, args)
            if node is not None:
                print(centre(node))
                sys.exit(0)
    except Exception:
        pass  # the tree changed under the walk: look again
    if time.time() > deadline:
        sys.exit("ui.py: %s %s: nothing matched within 30 s" % (command, " / ".join(args)))
    time.sleep(0.2)
PY

ui() { /usr/bin/python3 "$tmp/ui.py" "$@"; }
# click ROLE NAME [SCOPE...]
click() { local pos; pos=$(ui at "$@") || die "'$2' did not show"; xdotool mousemove $pos click 1; sleep 0.3; }
# press NAME [SCOPE...]: a push button
press() { click "push button" "$@"; }
# The column picker ("Select Log Column"): typed words select the first
# matching column, Return takes it.
pick_column() {
    ui at dialog "Select Log Column" >/dev/null || die "the column picker did not open"
    xdotool type --delay 20 "$1"; sleep 0.3; xdotool key Return
    ui gone dialog "Select Log Column" || die "the column picker did not close"
}
# set_box LABEL SCOPE VALUE: the spin box beside a label
set_box() {
    local pos; pos=$(ui beside "$1" "spin button" "$2") || die "no box beside '$1'"
    xdotool mousemove $pos click 1 key ctrl+a; xdotool type "$3"; xdotool key Tab; sleep 0.3
}
# set_text SCOPE... TEXT: replaces the text of the editor inside the scopes
set_text() {
    local text=${*: -1} pos
    pos=$(ui at text "" "${@:1:$#-1}") || die "no editor in ${*:1:$#-1}"
    xdotool mousemove $pos click 1 key ctrl+a; xdotool type --delay 10 "$text"; sleep 0.3
}

(cd "$tmp/app" && exec env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LIBGL_ALWAYS_SOFTWARE=1 \
    ./korvane >"$tmp/korvane.log" 2>&1) &
app_pid=$!
ui at "push button" Datalog korvane >/dev/null || die "the program did not come up: $(cat "$tmp/korvane.log")"
window=$(xdotool search --onlyvisible --name '^korvane$' | head -n 1)
xdotool windowmove "$window" 0 0 windowsize "$window" 1100 760
sleep 0.5

# Load the log: 4 lines before the header, so Header Line 4 and Data Start 5
# (both count from 0), and Time as the time reference.
press Datalog korvane
ui at dialog "Select log file" >/dev/null || die "the file dialog did not open"
xdotool type --delay 10 "$log"; xdotool key Return
ui at dialog "Datalog Config" >/dev/null || die "the load options did not open"
set_box "Data Start:" "Datalog Config" 5
set_box "Header Line:" "Datalog Config" 4
ui at label "Load OK" "Datalog Config" >/dev/null || die "the preview did not read the log"
press "Select Data..." "Datalog Config"
pick_column Time
press OK "Datalog Config"
ui at "list item" "$log_name" korvane >/dev/null || die "the log was not loaded: $(cat "$tmp/korvane.log")"

# The analysis: Boost over RPM and load, on breakpoints typed in the layout dialog.
press Analysis korvane
press "Table Layout" korvane
ui at dialog "Table Layout" >/dev/null || die "the layout dialog did not open"
press "Select Data..." "Table Layout" "X Axis"
pick_column "RPM (RPM)"
press "Select Data..." "Table Layout" "Y Axis"
pick_column "Load actual"
set_text "Table Layout" "X Axis" "1300 1400 1500 1600 1700 1800 1900"
set_text "Table Layout" "Y Axis" "30 40 50 60 70 80 90 100"
press OK "Table Layout"
ui gone dialog "Table Layout" || die "the layout dialog did not close"
press "Select Data..." korvane
pick_column "Boost (Bar)"
ui at "push button" "Boost (Bar)" korvane >/dev/null || die "the value column was not taken"

# Colours: the grid's menu (its last entry is Color Scale), Estimate, OK.
pos=$(ui grid "Table Layout") || die "the analysis grid did not show"
xdotool mousemove $pos click 3; sleep 0.5; xdotool key Up Return
ui at dialog "Color Scale" >/dev/null || die "the colour scale dialog did not open"
press Estimate "Color Scale"
press OK "Color Scale"
ui gone dialog "Color Scale" || die "the colour scale dialog did not close"

# The log above its analysis: Ctrl adds the log to the selection.
pos=$(ui at "list item" "$log_name" korvane) || die "the log is not listed"
xdotool mousemove $pos keydown ctrl click 1 keyup ctrl
xdotool mousemove 1279 799   # off the window: no hover marks in the picture
sleep 1

mkdir -p "$(dirname "$out")"
import -window "$window" -strip "$tmp/shot.png"
mv "$tmp/shot.png" "$out"
echo "wrote $out ($(stat -c %s "$out") bytes)"
