#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (build-fuzz/, -DFUZZ=ON) and runs each for the
# given time, starting from seed files the program's own writers make and from the committed
# corpus. New inputs gather in build-fuzz/corpus/<target>; crashes and hangs in
# build-fuzz/findings/<target>. Copy an input worth keeping into fuzz/corpus/<target>/
# ("refuse-..." when it must be refused as damaged) so that fuzz_corpus_replays keeps it fixed.
#
#     tools/run_fuzzers.sh [SECONDS_PER_TARGET] [TARGET...]     (default 60; all fifteen targets)
# Needs clang and the libFuzzer runtime (Debian: clang, libclang-rt-14-dev or the compiler's).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(project gpd objects layers library section settings stairs stairbin report block bmp ini render flight)
build="$here/build-fuzz"
jobs="${FUZZ_JOBS:-2}"

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DFUZZ=ON -DBUILD_BENCHMARKS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_replay $(printf 'fuzz_%s ' "${targets[@]}")

seeds="$build/seeds"
mkdir -p "$seeds"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_replay" --seeds "$seeds"

status=0
for t in "${targets[@]}"; do
    corpus="$build/corpus/$t"
    findings="$build/findings/$t"
    mkdir -p "$corpus" "$findings"
    echo "== $t for ${seconds}s"
    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
        "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" "$corpus" "$seeds/$t" "$here/fuzz/corpus/$t" || status=1
done
exit $status
