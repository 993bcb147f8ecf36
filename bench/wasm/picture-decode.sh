#!/usr/bin/env bash
# Times picture decoding in WebAssembly, with the libraries the browser build links
# (build/web-deps/prefix, scripts/web-deps.sh): the median of nine decodes of each file, in
# node. Compare art folders by passing their files, e.g.
#
#   bench/wasm/picture-decode.sh build/default/assets/art/arenas/arena_00.webp /tmp/png/arena_00.png
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix="$PWD/build/web-deps/prefix"
out="$PWD/build/wasm-bench"
mkdir -p "$out"
export NODE_PATH=/usr/share/nodejs
if [ ! -e "$out/picture-decode.js" ] || [ bench/wasm/picture-decode.c -nt "$out/picture-decode.js" ] ||
    [ "$prefix/lib/libwebpdecoder.a" -nt "$out/picture-decode.js" ]; then
    # Optimised for size as the game's own code is (cmake/Web.cmake); libwebp as it is built.
    emcc -Oz bench/wasm/picture-decode.c -I"$prefix/include" \
        -I"$prefix/include/SDL2" "$prefix/lib/libSDL2_image.a" "$prefix/lib/libSDL2.a" \
        "$prefix/lib/libwebpdecoder.a" -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 \
        -sENVIRONMENT=node -o "$out/picture-decode.js"
fi
# This emscripten's loader would fetch() the wasm in node 18 and later, which fails on a path.
exec node --no-experimental-fetch "$out/picture-decode.js" "$@"
