#!/usr/bin/env bash
# Installs the dependencies, builds the tool (release) and starts it.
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

./scripts/install-deps.sh

build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTOUCHFRAME_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target touchframetool

exec "$build/touchframetool" "${arguments[@]+"${arguments[@]}"}"
