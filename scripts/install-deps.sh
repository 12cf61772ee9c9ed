#!/usr/bin/env bash
# Installs what the build and the tests need; does nothing when all of it is present.
set -euo pipefail

packages=(
    cmake make ninja-build g++ pkg-config
    qtbase5-dev qttools5-dev qttools5-dev-tools
    libqcustomplot-dev libhidapi-dev libudev-dev libbenchmark-dev
    qttranslations5-l10n
    fonts-wqy-microhei
)

# One query for all of them, checked in the shell: each process started costs time on a busy
# machine, and a second start should not wait for this.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
    if [[ $'\n'"$installed"$'\n' != *$'\n'"$package install ok installed"$'\n'* ]]; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
