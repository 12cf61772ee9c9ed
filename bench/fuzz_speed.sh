#!/usr/bin/env bash
# Inputs a second of each libFuzzer target, each run by itself on one core over a scratch copy of
# its committed corpus. Target: 5,000 or more per target.
# Usage: bench/fuzz_speed.sh [build folder, default build-fuzz] [seconds per target, default 60]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-fuzz}
seconds=${2:-60}
core=${FUZZ_SPEED_CORE:-0}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

status=0
for corpus in "$root"/tests/fuzz/corpus/*/; do
    name=$(basename "$corpus")
    target=$build/fuzz_$name
    if [[ ! -x $target ]]; then
        echo "fuzz_$name: not built in $build (configure with CC=clang CXX=clang++ -DTOUCHFRAME_LIBFUZZER=ON)"
        status=1
        continue
    fi
    mkdir -p "$scratch/$name"
    cp "$corpus"* "$scratch/$name/"
    stats=$(taskset -c "$core" "$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$scratch/$name-" "$scratch/$name" 2>&1 >/dev/null | grep '^stat::' || true)
    inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' <<<"$stats")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' <<<"$stats")
    if [[ -z $rate ]]; then
        echo "fuzz_$name: no figures (did it stop on a finding? see $target's output)"
        status=1
        continue
    fi
    verdict=met
    ((rate >= 5000)) || { verdict=MISSED; status=1; }
    printf 'fuzz_%-18s %8s inputs/s  (%s inputs in %ss)  target >= 5000: %s\n' \
        "$name" "$rate" "$inputs" "$seconds" "$verdict"
done
exit $status
