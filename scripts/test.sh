#!/usr/bin/env bash
# Installs the dependencies, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test headless. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "test.sh: $*"; }

say "checking the packages the build and the tests need (installs the missing ones)"
./scripts/install-deps.sh

build=build-test
jobs=$(nproc)
say "configuring the sanitized build (AddressSanitizer, UndefinedBehaviorSanitizer) in $build/"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTOUCHFRAME_SANITIZE=ON >/dev/null
say "building it with $jobs jobs (the first build takes minutes, later ones only what changed)"
cmake --build "$build" -j "$jobs"

cd "$build"
# Every test has folders of its own in the build folder: the run is given an empty home, which
# it must leave empty.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
say "running the tests headless with $jobs jobs, each checked for leaks as it ends; each test's" \
    "home is $(pwd)/test-home/<test>, and the run's own home $home must stay empty"
env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME="$home" \
    ctest --output-on-failure -j "$jobs"
say "checking that the tests left $home empty"
if [ -n "$(ls -A "$home")" ]; then
    echo "The tests wrote into the home folder:" >&2
    find "$home" >&2
    exit 1
fi
