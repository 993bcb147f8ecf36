# The browser build: the engine, the game and the app compiled with emscripten against the
# WebAssembly libraries that scripts/web-deps.sh builds into BB_WEB_PREFIX. Art, sound and
# the film come from a native build's asset folder (BB_ASSET_DIR): the generators are host
# programs, and a browser needs neither them nor cairo or FFmpeg.
#
# The result is one static folder, ${CMAKE_BINARY_DIR}/site, that any web server can serve.

set(BB_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where scripts/web-deps.sh installed the WebAssembly libraries")
list(PREPEND CMAKE_FIND_ROOT_PATH "${BB_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${BB_WEB_PREFIX}")

# The browser build is tuned for download size: every byte is fetched by a phone. Exceptions
# are WebAssembly's own (Debian's emscripten ships their C++ library as the "-except" variant):
# emscripten's JavaScript-based ones wrap every call that may throw in a trip through
# JavaScript, about a tenth of a fight frame, and 27 KB of the brotli-compressed wasm. Every
# C++ library linked in (Box2D) must be built the same way (scripts/web-deps.sh).
add_compile_options(-Oz -fwasm-exceptions)
add_link_options(-Oz -fwasm-exceptions)

# The engine's and the game's CMake files are shared with the native build, which names its
# libraries as the host finds them (SDL2::SDL2, PkgConfig::SDL2_TTF, SQLite::SQLite3 ...). Here
# the same names stand for the WebAssembly builds in BB_WEB_PREFIX, so the per-folder targets,
# their links and their include roots are the native ones and an include against the grain
# fails this build too.
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
# SDL2_image decodes PNG with its built-in stb reader here, yet its package file still asks for
# libpng: an empty stand-in target answers that.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(box2d REQUIRED CONFIG)
find_package(freetype REQUIRED CONFIG)
add_library(PkgConfig::SDL2_TTF INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_TTF INTERFACE SDL2_ttf::SDL2_ttf-static freetype)
add_library(PkgConfig::SDL2_IMAGE INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2_IMAGE INTERFACE SDL2_image::SDL2_image-static)
# Only libwebp's decoding library is built for the browser (scripts/web-deps.sh).
add_library(PkgConfig::WEBP STATIC IMPORTED)
set_target_properties(PkgConfig::WEBP PROPERTIES
    IMPORTED_LOCATION "${BB_WEB_PREFIX}/lib/libwebpdecoder.a"
    INTERFACE_INCLUDE_DIRECTORIES "${BB_WEB_PREFIX}/include")
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES
    IMPORTED_LOCATION "${BB_WEB_PREFIX}/lib/libsqlite3.a"
    INTERFACE_INCLUDE_DIRECTORIES "${BB_WEB_PREFIX}/include")
# Header-only, so the host's copy serves every target; but /usr/include itself must stay off
# the search path (its C headers are the host's), so the folder is linked in alone.
find_path(BB_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/json-include)
file(CREATE_LINK ${BB_JSON_INCLUDE}/nlohmann ${CMAKE_BINARY_DIR}/json-include/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
    ${CMAKE_BINARY_DIR}/json-include)

# The engine (its platform module without the desktop's film decoder and window set-up) and
# the game, as the native build makes them; no tools, no cairo, no FFmpeg.
add_subdirectory(${PROJECT_SOURCE_DIR}/engine ${CMAKE_BINARY_DIR}/engine)
add_subdirectory(${PROJECT_SOURCE_DIR}/game ${CMAKE_BINARY_DIR}/game)

set(BB_SITE_DIR ${CMAKE_BINARY_DIR}/site)
file(GLOB BB_WEB_APP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/*.cpp)
add_executable(ballotbrawl ${BB_WEB_APP_SOURCES})
target_link_libraries(ballotbrawl PRIVATE bb_game bb_platform)
target_compile_definitions(ballotbrawl PRIVATE BB_VERSION="${PROJECT_VERSION}")
# The package fills /assets in the game's file system; the page also names it (--assets).
set_source_files_properties(${PROJECT_SOURCE_DIR}/app/AssetFolder.cpp PROPERTIES
    COMPILE_DEFINITIONS "BB_INSTALLED_ASSET_DIR=\"assets\";BB_BUILD_ASSET_DIR=\"\"")
set_target_properties(ballotbrawl PROPERTIES SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${BB_SITE_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/WebSite.cmake)
