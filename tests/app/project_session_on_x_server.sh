#!/bin/bash
# A user's session with the real program on an X server, keys typed with xdotool: make a new
# project, save it under a new name (F2 asks for one), quit through the menu, start the program
# again with the file on the command line and find the project open with its name in the
# title and first in the recent files.
# Usage: project_session_on_x_server.sh <designer program>
set -u
BIN=$1
WORK=$(mktemp -d)
PID=
cleanup() { [ -n "$PID" ] && kill "$PID" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
export XDG_CONFIG_HOME=$WORK/config QT_QPA_PLATFORM=xcb
cd "$WORK" || exit 1
fail() { echo "FAIL: $*"; exit 1; }
# The id of the first window whose title holds the text (waits up to 20 s).
window_named() {
    for _ in $(seq 1 100); do
        local id
        id=$(xdotool search --name "$1" 2>/dev/null | head -1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}
focus() { xdotool windowactivate --sync "$1" 2>/dev/null; xdotool windowfocus --sync "$1" 2>/dev/null; }
# Alt+P and a wait until the "Proje" menu is on screen (a new visible window of the program):
# a loaded machine can take longer than any fixed pause.
open_project_menu() {
    local before
    before=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | sort)
    xdotool key alt+p
    for _ in $(seq 1 100); do
        [ -n "$(comm -13 <(echo "$before") <(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | sort))" ] && return 0
        sleep 0.1
    done
    fail "the Proje menu did not open"
}

"$BIN" & PID=$!
FRAME=$(window_named "Tessaro KPX 99") || fail "no main window"
# The start-up picture goes after four seconds.
sleep 5
focus "$FRAME"
open_project_menu; xdotool key y
window_named "İSİMSİZ PROJE" >/dev/null || fail "no new project: $(xdotool getwindowname "$FRAME")"
focus "$FRAME"
xdotool key F2
DIALOG=$(window_named "Proje Kaydet") || fail "no save dialog"
focus "$DIALOG"
xdotool type --delay 20 "$WORK/ev1.prj"; xdotool key Return
for _ in $(seq 1 50); do [ -f "$WORK/ev1.prj" ] && break; sleep 0.2; done
[ -f "$WORK/ev1.prj" ] || fail "the project was not saved"
window_named "ev1.prj" >/dev/null || fail "the title does not name the file: $(xdotool getwindowname "$FRAME")"
# Proje > Çıkış (the menu's last entry).
focus "$FRAME"
open_project_menu; xdotool key End Return
for _ in $(seq 1 50); do kill -0 "$PID" 2>/dev/null || break; sleep 0.2; done
kill -0 "$PID" 2>/dev/null && fail "the program did not quit"
wait "$PID"; PID=

"$BIN" "$WORK/ev1.prj" & PID=$!
window_named "Tessaro KPX 99" >/dev/null || fail "no main window the second time"
window_named "ev1.prj" >/dev/null || fail "the file on the command line was not opened"
grep -q "^mru1=.*ev1.prj" "$WORK/config/Tessaro/Tessaro.ini" || fail "the file is not first among the recent files"
echo "PASS"
