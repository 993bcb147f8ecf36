#!/usr/bin/env bash
# Cuts a font down to the characters the game can show, so the browser downloads about a
# tenth of it. Kept: printable ASCII, Latin-1 and Latin Extended-A (every letter a typed or
# stored name in a Western or Central European language needs), the common punctuation
# (dashes, quotes, ellipsis, bullet, per mille), the euro and trade mark signs, the
# replacement character, and every character of the given text files (scene, template and
# data files). A character outside the set still draws as the font's empty box, never as
# nothing. Hinting and layout tables stay, so the text looks exactly as with the whole font.
#
#   subset-font.sh PYFTSUBSET SOURCE.ttf OUT.ttf TEXT_FILE...
set -euo pipefail
pyftsubset="$1"
source="$2"
out="$3"
shift 3
mkdir -p "$(dirname "$out")"
chars="$out.chars"
cat "$@" >"$chars"
"$pyftsubset" "$source" --output-file="$out.tmp" --text-file="$chars" \
    --unicodes='U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+FFFD' \
    --layout-features='*' --notdef-glyph --notdef-outline --recommended-glyphs \
    --name-IDs='*' --name-languages='*' 2> >(grep -v 'FFTM NOT subset' >&2)
mv "$out.tmp" "$out"
rm -f "$chars"
