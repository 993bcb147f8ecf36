#!/usr/bin/env bash
# Downloads Debian source packages into a folder, skipping those already unpacked there.
#
#   scripts/debian-source.sh FOLDER PACKAGE...
#
# apt-get source needs a deb-src line, which this script adds for the download and removes
# again at once, so the machine's package lists are left as they were. Needs root for that.
set -euo pipefail
folder="$1"
shift
mkdir -p "$folder"
missing=()
for p in "$@"; do
    compgen -G "$folder/$p-*/" >/dev/null || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "Fetching Debian sources needs root (a deb-src line is added for the download)." >&2
    exit 1
fi
list=/etc/apt/sources.list.d/ballotbrawl-src-$$.sources
trap 'rm -f "$list"' EXIT
cat >"$list" <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
# Another build may be updating the lists at the same moment: wait for it.
update() {
    for _ in $(seq 60); do
        apt-get -o DPkg::Lock::Timeout=600 update -qq 2>/dev/null && return 0
        sleep 10
    done
    apt-get -o DPkg::Lock::Timeout=600 update -qq
}
update
(cd "$folder" && apt-get source -qq "${missing[@]}")
rm -f "$list"
trap - EXIT
update || true
