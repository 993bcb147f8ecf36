# The static site of the browser build: the page, its script and styles, the game's wasm and
# script, the asset package, the film, the web app manifest with its icons and the service
# worker, each text file also precompressed (gzip and brotli) beside itself.

set(BB_WEB_SOURCE ${PROJECT_SOURCE_DIR}/web)

# The first package (ballotbrawl.data, which fills /assets in the game's file system) holds
# every file that is not a picture or clip, and the pictures and clips the start scenes need;
# every other picture and clip goes on the site as assets/<path> and is fetched when a scene
# asks for it (web/fetcher.js). Which files the start scenes need, the native build's
# bb_assetplan says, as the native build makes the assets. The film is played by the page's
# <video> element, so it stays a file of its own; the app icons are the desktop's (the page's
# own are made from them beside it).
option(BB_WEB_STAGED "Fetch the pictures and clips the menu does not need while the game runs" ON)
set(BB_ASSETPLAN "${PROJECT_SOURCE_DIR}/build/default/tools/bb_assetplan" CACHE FILEPATH
    "The native build's bb_assetplan, which lists the files of the start scenes")
set(BB_WEB_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
set(BB_WEB_PACKAGE_STAMP ${CMAKE_BINARY_DIR}/package.stamp)
set(BB_WEB_PLAN)
if(BB_WEB_STAGED)
    set(BB_WEB_PLAN --plan ${BB_ASSETPLAN})
endif()
add_custom_target(bb_web_assets
    COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/web-stage-assets.py ${BB_ASSET_DIR}
            ${BB_WEB_PACKAGE_DIR} ${BB_SITE_DIR} ${BB_WEB_PACKAGE_STAMP} ${BB_WEB_PLAN}
    BYPRODUCTS ${BB_WEB_PACKAGE_STAMP} VERBATIM)
add_dependencies(ballotbrawl bb_web_assets)
set_property(TARGET ballotbrawl APPEND PROPERTY LINK_DEPENDS ${BB_WEB_PACKAGE_STAMP})
target_link_options(ballotbrawl PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=callMain,FS,addRunDependency,removeRunDependency,ccall,UTF8ToString
    --js-library ${BB_WEB_SOURCE}/sdl2_deps.js -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=bb_sdl2_deps
    --preload-file ${BB_WEB_PACKAGE_DIR}@/assets)

# The manifest's screenshots are taken of the game by scripts/web-screenshots.mjs.
set(BB_WEB_PAGE_FILES index.html fetcher.js shell.js store-writer.js shell.css sw.js
    manifest.webmanifest screenshots/menu.jpg screenshots/fight.jpg)
set(BB_WEB_PAGE_OUTPUTS)
foreach(f ${BB_WEB_PAGE_FILES})
    add_custom_command(OUTPUT ${BB_SITE_DIR}/${f}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BB_WEB_SOURCE}/${f} ${BB_SITE_DIR}/${f}
        DEPENDS ${BB_WEB_SOURCE}/${f} VERBATIM)
    list(APPEND BB_WEB_PAGE_OUTPUTS ${BB_SITE_DIR}/${f})
endforeach()
add_custom_command(OUTPUT ${BB_SITE_DIR}/assets/video/introvideo.mp4
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BB_ASSET_DIR}/video/introvideo.mp4
            ${BB_SITE_DIR}/assets/video/introvideo.mp4
    DEPENDS ${BB_ASSET_DIR}/video/introvideo.mp4 VERBATIM)
add_custom_target(bb_web_page ALL DEPENDS ${BB_WEB_PAGE_OUTPUTS}
    ${BB_SITE_DIR}/assets/video/introvideo.mp4)

# Precompressed copies and the version stamp of the service worker's cache, once the game and
# the page are both in place.
add_custom_target(bb_web_site ALL
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-finish-site.sh ${BB_SITE_DIR} ${BB_ASSET_DIR}
    DEPENDS ballotbrawl bb_web_page VERBATIM)
