#!/usr/bin/env bash
# One entry for a fresh machine: "run" installs what is missing, builds the program with the
# data it ships and starts it; "test" installs what is missing, builds everything and runs every test.
set -euo pipefail

top="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$top/build}"
what="${1:-}"

case "$what" in
  run|test) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

"$top/tools/setup.sh"
cmake -S "$top" -B "$build" -G Ninja ${CMAKE_ARGS:-}

if [ "$what" = run ]; then
  # Only the program: the test programs and benchmarks would keep a first start waiting minutes.
  cmake --build "$build" --target designer
  shift
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a "$build/designer" "$@"
  fi
  exec "$build/designer" "$@"
fi

cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "$(nproc)"
