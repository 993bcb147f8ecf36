#!/usr/bin/env bash
# Builds the Box2D the native builds link: Debian's own source package, built as Debian builds
# it (-O2, its checks kept), static, with one change: the step timers are compiled out. Box2D
# 2.4.1 times every stage of b2World::Step with gettimeofday for its profile, about 33 clock
# calls a step; the game never reads that profile, and the calls were an eighth of a headless
# fight frame. Every build folder shares the result, and a later run finds its stamp and builds
# nothing again; a new Debian version or a new recipe mark builds it anew.
#
#   scripts/box2d.sh [PREFIX]      (default: build/box2d/prefix)
#
# CMake runs this when it configures (CMakeLists.txt). Fetching the source needs root the
# first time (scripts/debian-source.sh says why).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix="$(realpath -m "${1:-build/box2d/prefix}")"
root="$(dirname "$prefix")"
jobs="${BB_JOBS:-$(nproc)}"
mkdir -p "$root"

version="$(apt-cache show libbox2d-dev 2>/dev/null | awk '/^Version:/ {print $2; exit}')"
# Changing the recipe below needs a new mark here, so every cache builds again.
stamp="$prefix/.built-box2d-$version-no-step-timers"
[ -e "$stamp" ] && exit 0

# Two builds configured at once (release and sanitizer) build it once between them.
exec 9>"$root/.lock"
flock 9
[ -e "$stamp" ] && exit 0

echo "box2d: building Debian's $version without its step timers (log: $root/box2d.log)" >&2
scripts/debian-source.sh "$root/src" box2d >"$root/box2d.log" 2>&1 ||
    { cat "$root/box2d.log" >&2; exit 1; }
dir="$(compgen -G "$root/src/box2d-*/" | head -n 1)"

# The timers' file falls back to its stub branch (a timer that reads 0 and never calls the
# clock), which Box2D keeps for platforms it has no clock for. Nothing else is touched.
timer="$dir/src/common/b2_timer.cpp"
sed -i 's/^#elif defined(__linux__) || defined (__APPLE__)$/#elif 0 \/\/ step timers compiled out/' "$timer"
grep -q '^#elif 0 // step timers compiled out$' "$timer" ||
    { echo "box2d: the timer file is not the one expected ($timer)" >&2; exit 1; }

rm -rf "$root/work" "$prefix"
cmake -S "$dir" -B "$root/work" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=None \
    "-DCMAKE_CXX_FLAGS=-O2 -g" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF \
    -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF \
    >>"$root/box2d.log" 2>&1
cmake --build "$root/work" -j "$jobs" >>"$root/box2d.log" 2>&1 ||
    { tail -n 30 "$root/box2d.log" >&2; exit 1; }
cmake --install "$root/work" >>"$root/box2d.log" 2>&1
rm -rf "$root/work"
touch "$stamp"
