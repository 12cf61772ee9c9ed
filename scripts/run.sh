#!/usr/bin/env bash
# Installs the dependencies, builds the tool (release) and starts it. The first start installs
# packages and builds everything, a few minutes; later starts rebuild only what changed.
#   --simulated-frame   attach the built-in simulated frame instead of real hardware
# Other arguments ("-tuio", "-oldAD") go to the tool unchanged.
set -euo pipefail
cd "$(dirname "$0")/.."

arguments=()
for argument in "$@"; do
    if [ "$argument" = "--simulated-frame" ]; then
        export TOUCHFRAME_SIMULATOR=1
    else
        arguments+=("$argument")
    fi
done

say() { echo "run.sh: $*"; }

say "checking the packages the build needs (installs the missing ones)"
./scripts/install-deps.sh

build=build-release
# Configured once; the build step itself configures again when a CMake file has changed.
if [ ! -f "$build/CMakeCache.txt" ] || [ ! -f "$build/Makefile" ]; then
    say "configuring the release build in $build/"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOUCHFRAME_BENCHMARKS=OFF >/dev/null
fi
say "building (the first build takes a few minutes, later ones only what changed)"
cmake --build "$build" -j "$(nproc)" --target touchframetool

say "starting the tool; it writes its files into $(pwd)/ (data/, reports/, calibrate/)"
exec "$build/touchframetool" "${arguments[@]+"${arguments[@]}"}"
