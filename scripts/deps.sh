#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are present, plus any named on the command line
# (a stage of the tests that needs more, such as the browser tests, passes its own).
# As root it installs what is missing; otherwise it prints the exact apt-get line and stops.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libwebp-dev
    libsqlite3-dev nlohmann-json3-dev dpkg-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcairo2-dev libfontconfig-dev espeak-ng fonttools
    libvorbis-dev libstb-dev
    libavcodec-dev libavformat-dev libavutil-dev libswscale-dev
    fonts-dejavu-core
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get update && sudo $line" >&2
    exit 1
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$line
