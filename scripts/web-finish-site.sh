#!/usr/bin/env bash
# Finishes the browser build's static folder: the home screen's icons, the
# service worker stamped with this build's version and file list, the page's script with the
# sizes of the start's downloads, and precompressed copies
# (gzip and brotli) of every file a server can send compressed.
#
#   scripts/web-finish-site.sh SITE_DIR ASSET_DIR
set -euo pipefail
site="$1"
assets="$2"
here="$(cd "$(dirname "$0")" && pwd)"

# The home screen's icons are the desktop's app icon (full colour, unlike the game's art).
mkdir -p "$site/icons"
python3 "$here/web-icon.py" "$assets/icons/512x512/apps/ballotbrawl.png" 192 "$site/icons/icon-192.png"
cp "$assets/icons/512x512/apps/ballotbrawl.png" "$site/icons/icon-512.png"
# Launchers that cut icons to their own shape take the maskable ones: opaque to the corners,
# the burst inside the middle circle that every shape keeps.
for size in 192 512; do
    cp "$assets/icons/maskable/ballotbrawl-$size.png" "$site/icons/maskable-$size.png"
done

cd "$site"
# The page's start bar counts the bytes of the game's script, code and first package.
sed -e "s|@BB_JS_BYTES@|$(stat -c %s ballotbrawl.js)|" -e "s|@BB_WASM_BYTES@|$(stat -c %s ballotbrawl.wasm)|" \
    -e "s|@BB_DATA_BYTES@|$(stat -c %s ballotbrawl.data)|" "$here/../web/shell.js" >shell.js.tmp
if cmp -s shell.js.tmp shell.js; then rm shell.js.tmp; else mv shell.js.tmp shell.js; fi
# What the service worker keeps: on install the page, the game and its first package (every
# file of the site but the worker itself, the compressed copies and what is under assets/);
# later the pictures and clips under assets/ that the game fetches while it runs. The film
# (assets/video) plays from the network and is not kept, nor are the manifest's screenshots,
# which only an install dialog shows; the page is kept as './' alone. Each file goes into the
# lists with a version of its own (a hash of its contents), so a new build's worker takes every
# file that did not change over from the old cache instead of downloading it.
mapfile -t files < <(find . -type f ! -name '*.gz' ! -name '*.br' ! -name 'sw.js' \
    ! -name '*.tmp' ! -path './assets/*' ! -path './screenshots/*' ! -name index.html \
    -printf '%P\n' | LC_ALL=C sort)
mapfile -t staged < <(find assets -type f ! -path 'assets/video/*' | LC_ALL=C sort)
# One line per file, "<hash>  <path>", in the order of the lists.
versions_of() {
    [ $# -gt 0 ] || return 0
    sha256sum -- "$@" | sed -e 's|^\([0-9a-f]\{16\}\)[0-9a-f]* [ *]\(.*\)$|\1 \2|'
}
list=""
while read -r hash f; do
    list+="['./$f', '$hash'], "
done < <(versions_of "${files[@]}")
list+="['./', '$(versions_of index.html | cut -d' ' -f1)']"
later=""
while read -r hash f; do
    later+="['./$f','$hash'],"
done < <(versions_of "${staged[@]}")
# The build's version: of every file's, so any changed file makes a new one.
version="$(printf '%s\n' "$list" "$later" | sha256sum | cut -c1-16)"
sed -e "s|@BB_SITE_VERSION@|$version|" -e "s|/\*@BB_SITE_FILES@\*/|$list|" \
    -e "s|/\*@BB_STAGED_FILES@\*/|${later%,}|" "$here/../web/sw.js" >sw.js.tmp
mv sw.js.tmp sw.js

for f in *.js *.wasm *.data *.html *.css *.webmanifest; do
    [ -e "$f" ] || continue
    if [ ! -e "$f.gz" ] || [ "$f" -nt "$f.gz" ]; then
        gzip -9 -n -k -f "$f"
        # The best brotli level costs minutes on large files for a percent or two.
        if [ "$(stat -c %s "$f")" -gt 4000000 ]; then level=7; else level=11; fi
        brotli -q "$level" -k -f "$f"
    fi
done
echo "web site: $site (version $version)"
