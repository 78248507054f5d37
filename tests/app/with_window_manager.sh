#!/bin/bash
# Runs the command with openbox managing the windows of the X server in DISPLAY (the one
# xvfb-run made), so that floating bars, activation and stacking behave as on a desktop.
# Usage: with_window_manager.sh <program> [arguments...]
set -u
command -v openbox >/dev/null || { echo "openbox is not installed (tools/setup.sh)"; exit 1; }
READY=$(mktemp -u)
openbox --sm-disable --startup "touch $READY" >/dev/null 2>&1 & WM=$!
trap 'kill $WM 2>/dev/null; rm -f "$READY"' EXIT
for _ in $(seq 1 100); do [ -f "$READY" ] && break; sleep 0.1; done
[ -f "$READY" ] || { echo "openbox did not start"; exit 1; }
"$@"
