/*
 * Forwards the engine's service calls to functions the page keeps on Module.bbWeb. Each EM_JS
 * bridge checks that its function exists, and the C++ methods below convert arguments to plain
 * pointers and numbers and turn integer results back into bool. Film playback spans two calls:
 * play starts it, and the platform's frame loop then polls playing. Store copies requested by
 * database commits and by replay files share one path, requestStoreSync.
 */
#include "engine/platform/web/WebServices.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <emscripten.h>

// The page's script defines Module.bbWeb; a page without it (a bare test page) gets no-ops.
// clang-format off
EM_JS(void, bb_web_vibrate, (int ms), {
    if (Module.bbWeb && Module.bbWeb.vibrate) Module.bbWeb.vibrate(ms);
});
EM_JS(void, bb_web_open_url, (const char* url), {
    if (Module.bbWeb && Module.bbWeb.openUrl) Module.bbWeb.openUrl(UTF8ToString(url));
});
// A missing player and a refused film both give 0, which play treats as a failure.
EM_JS(int, bb_web_play_film, (const char* file), {
    return Module.bbWeb && Module.bbWeb.playFilm ? (Module.bbWeb.playFilm(UTF8ToString(file)) ? 1 : 0) : 0;
});
EM_JS(int, bb_web_film_playing, (), {
    return Module.bbWeb && Module.bbWeb.filmPlaying && Module.bbWeb.filmPlaying() ? 1 : 0;
});
// allocateUTF8 allocates the text on the C heap, so the caller must free it. Without any browser
// language the text is empty, not null.
EM_JS(char*, bb_web_language, (), {
    return allocateUTF8((navigator.languages && navigator.languages[0]) || navigator.language || "");
});
EM_JS(void, bb_web_sync_store, (), {
    if (Module.bbWeb && Module.bbWeb.syncStore) Module.bbWeb.syncStore();
});
// Replay bytes may contain zeros, so they travel with a size rather than as a C string. slice
// copies them, so the page's array stays valid after the C++ string is gone.
EM_JS(int, bb_web_share_replay, (const char* bytes, int size), {
    return Module.bbWeb && Module.bbWeb.shareReplay
               ? Module.bbWeb.shareReplay(HEAPU8.slice(bytes, bytes + size)) : 0;
});
EM_JS(void, bb_web_notice, (const char* text), {
    if (Module.bbWeb && Module.bbWeb.notice) Module.bbWeb.notice(UTF8ToString(text));
});
EM_JS(void, bb_web_scene_started, (const char* scene), {
    if (Module.bbWeb && Module.bbWeb.sceneStarted) Module.bbWeb.sceneStarted(UTF8ToString(scene));
});
// The flags cross as integers; comparing with 0 gives the page real booleans.
EM_JS(void, bb_web_scene_wait, (int waiting, double fraction, int shown), {
    if (Module.bbWeb && Module.bbWeb.sceneWait) Module.bbWeb.sceneWait(waiting !== 0, fraction, shown !== 0);
});
// clang-format on

namespace engine {
namespace {

/// As long as the desktop's rumble: a short buzz on a heavy hit.
constexpr int kVibrationMilliseconds = 150;

} // namespace

void WebVibration::vibrate() {
    bb_web_vibrate(kVibrationMilliseconds);
}

void WebUrlOpener::open(const std::string& url) {
    bb_web_open_url(url.c_str());
}

bool WebVideoPlayer::play(const std::string& file) {
    if (bb_web_play_film(file.c_str()) == 0) {
        logWarning("intro video: the page cannot play '" + file + "'; film skipped");
        return false;
    }
    return true;
}

bool WebVideoPlayer::playing() {
    return bb_web_film_playing() != 0;
}

// Cancelling the loop stops further frame callbacks but leaves the page and its memory in place.
void WebAppControl::quit() {
    logInfo("a page cannot close its tab; the game stops its frames instead");
    emscripten_cancel_main_loop();
}

WebNumberFormat::WebNumberFormat() {
    char* language = bb_web_language();
    separator_ = decimalSeparatorOf(language ? language : "");
    // Released only after the separator has been worked out from it; free accepts null.
    std::free(language);
}

// The message is filled in on both outcomes, so the caller has text to show either way.
bool WebReplayLinks::share(const std::string& bytes, std::string& message) {
    if (bb_web_share_replay(bytes.data(), static_cast<int>(bytes.size())) == 0) {
        message = "This browser cannot make a link of the replay.";
        return false;
    }
    message = "The link to this replay is copied: anyone who opens it watches the fight.";
    return true;
}

void WebReplayLinks::tell(const std::string& message) {
    bb_web_notice(message.c_str());
}

void WebReplayLinks::filesWritten() {
    requestStoreSync();
}

// Also registered as the database's commit observer, so its signature must keep matching that
// callback.
void requestStoreSync() {
    bb_web_sync_store();
}

void sceneStarted(const std::string& scene) {
    bb_web_scene_started(scene.c_str());
}

void reportSceneWait(bool waiting, float fraction, bool shownInGame) {
    bb_web_scene_wait(waiting ? 1 : 0, fraction, shownInGame ? 1 : 0);
}

} // namespace engine
