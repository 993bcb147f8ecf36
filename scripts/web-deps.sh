#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf, SDL2_image, FreeType, Box2D,
# SQLite, libwebp's decoder) as WebAssembly from Debian's own source packages, into a cache
# folder inside the build folder. A later run finds each library's stamp and builds nothing
# again; a library whose Debian version changed is built anew.
#
#   scripts/web-deps.sh [PREFIX]      (default: build/web-deps)
#
# Debian's emscripten must be installed (scripts/deps.sh emscripten ...). The sources come
# through scripts/debian-source.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(realpath -m "${1:-build/web-deps}")"
prefix="$root/prefix"
src="$root/src"
jobs="${BB_JOBS:-$(nproc)}"
mkdir -p "$prefix" "$src"

# Source package name and the library it gives, in build order (FreeType before SDL2_ttf).
packages=(libsdl2 freetype libsdl2-ttf libsdl2-image box2d sqlite3 libwebp)

version_of() { apt-cache show "$1" 2>/dev/null | awk '/^Version:/ {print $2; exit}'; }
binary_of() {
    case "$1" in
    libsdl2) echo libsdl2-dev ;; freetype) echo libfreetype-dev ;;
    libsdl2-ttf) echo libsdl2-ttf-dev ;; libsdl2-image) echo libsdl2-image-dev ;;
    box2d) echo libbox2d-dev ;; sqlite3) echo libsqlite3-dev ;;
    libwebp) echo libwebp-dev ;;
    esac
}

# A library whose build recipe below changes gets a new recipe mark, so caches build it again.
recipe_of() {
    case "$1" in
    freetype) echo "-tt-only-wasm-eh" ;;
    box2d) echo "-wasm-eh" ;;
    libwebp) echo "-O2" ;;
    esac
}
stamp_of() { echo "$prefix/.built-$1-$(version_of "$(binary_of "$1")")$(recipe_of "$1")"; }

needed=()
for p in "${packages[@]}"; do
    [ -e "$(stamp_of "$p")" ] || needed+=("$p")
done
if [ ${#needed[@]} -eq 0 ]; then
    echo "web libraries: all cached in $prefix" >&2
    exit 0
fi

scripts/debian-source.sh "$src" "${needed[@]}"

source_dir() { compgen -G "$src/$1-*/" | head -n 1; }

export NODE_PATH=/usr/share/nodejs
# Only the wasm prefix may answer pkg-config: the host's .pc files point at native headers.
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
export PKG_CONFIG_PATH=
# WebAssembly exceptions, as the game is built (cmake/Web.cmake): code built for the other kind
# does not link with it.
flags="-Oz -fwasm-exceptions"
cmake_common=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
    "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags")

build_cmake() { # name, extra cmake arguments...
    local name="$1"
    shift
    local dir
    dir="$(source_dir "$name")"
    rm -rf "$root/work/$name"
    emcmake cmake -S "$dir" -B "$root/work/$name" "${cmake_common[@]}" "$@" >"$root/$name.log" 2>&1
    if declare -F "configured_$name" >/dev/null; then
        "configured_$name" "$root/work/$name"
    fi
    cmake --build "$root/work/$name" -j "$jobs" >>"$root/$name.log" 2>&1
    cmake --install "$root/work/$name" >>"$root/$name.log" 2>&1
}

# FreeType's module list, read from its build folder before its source folder: only what the
# game's fonts (TrueType) need. The other drivers (Type 1, CFF, CID, PFR, Type 42, Windows
# FNT, PCF, BDF), their PostScript helpers and the SDF and SVG renderers would all be linked
# in, since the list names every module: about 70 KB of the brotli-compressed wasm. The
# auto-hinter and both rasterisers stay, so text looks exactly as before.
configured_freetype() {
    mkdir -p "$1/include/freetype/config"
    cat >"$1/include/freetype/config/ftmodule.h" <<'EOF'
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
EOF
}

build_sqlite() {
    # The amalgamation is made on the host (it needs tclsh and a native lemon), then compiled
    # alone: the game needs none of SQLite's optional parts.
    local dir
    dir="$(source_dir sqlite3)"
    local work="$root/work/sqlite3"
    rm -rf "$work" && mkdir -p "$work"
    (cd "$work" && "$dir/configure" --disable-tcl >"$root/sqlite3.log" 2>&1 &&
        make sqlite3.c >>"$root/sqlite3.log" 2>&1)
    local defines=(-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED
        -DSQLITE_OMIT_SHARED_CACHE -DSQLITE_OMIT_PROGRESS_CALLBACK -DSQLITE_DEFAULT_MEMSTATUS=0
        -DSQLITE_OMIT_AUTHORIZATION -DSQLITE_OMIT_COMPLETE -DSQLITE_OMIT_TCL_VARIABLE
        -DSQLITE_OMIT_UTF16 -DSQLITE_DQS=0 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS)
    # shellcheck disable=SC2086
    emcc $flags "${defines[@]}" -c "$work/sqlite3.c" -o "$work/sqlite3.o" >>"$root/sqlite3.log" 2>&1
    mkdir -p "$prefix/include" "$prefix/lib"
    emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
    cp "$work/sqlite3.h" "$dir/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null ||
        cp "$work/sqlite3.h" "$prefix/include/"
}

build_libwebp() {
    # Only the decoding library (no encoder, tools, demuxer or threads): the game only reads
    # pictures. Its two public headers and the archive are installed by hand, since the
    # project's install step would build everything else first. Built for speed, not size:
    # at -O2 a full-screen picture decodes in about 19 ms instead of 66 ms at -Oz, for 15 KB
    # more of the gzipped wasm (docs/art.md). No SIMD: older phone browsers refuse a module
    # that uses it.
    local dir
    dir="$(source_dir libwebp)"
    local work="$root/work/libwebp"
    rm -rf "$work"
    emcmake cmake -S "$dir" -B "$work" "${cmake_common[@]}" -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_C_FLAGS=-O2" "-DCMAKE_C_FLAGS_RELEASE=-DNDEBUG" -DWEBP_USE_THREAD=OFF \
        -DWEBP_ENABLE_SIMD=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF \
        -DWEBP_BUILD_DWEBP=OFF -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF \
        -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF -DWEBP_BUILD_WEBPMUX=OFF \
        -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF >"$root/libwebp.log" 2>&1
    cmake --build "$work" --target webpdecoder -j "$jobs" >>"$root/libwebp.log" 2>&1
    mkdir -p "$prefix/include/webp" "$prefix/lib"
    cp "$dir/src/webp/decode.h" "$dir/src/webp/types.h" "$prefix/include/webp/"
    cp "$work/libwebpdecoder.a" "$prefix/lib/"
}

for p in "${needed[@]}"; do
    echo "web libraries: building $p (log: $root/$p.log)" >&2
    case "$p" in
    libsdl2)
        build_cmake libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
        ;;
    freetype)
        build_cmake freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
            -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
        ;;
    libsdl2-ttf)
        build_cmake libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
            -DSDL2TTF_HARFBUZZ=OFF
        ;;
    libsdl2-image)
        build_cmake libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
            -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF \
            -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF \
            -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
            -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
            -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON
        ;;
    box2d)
        build_cmake box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
            -DBOX2D_BUILD_DOCS=OFF
        ;;
    sqlite3)
        build_sqlite
        ;;
    libwebp)
        build_libwebp
        ;;
    esac
    touch "$(stamp_of "$p")"
done
echo "web libraries: ready in $prefix" >&2
