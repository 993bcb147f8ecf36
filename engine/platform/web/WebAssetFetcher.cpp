/*
 * Keeps the set of asset files the page has yet to deliver and passes requests for them to the
 * page's script. The constructor fills missing_ from the page's list, present answers from that
 * set alone, and fetch sends on only names found in it. When the page reports a file,
 * bb_asset_arrived reaches the current fetcher through pageFetcher and the name leaves the set.
 * Both sides match files by exact text.
 */
#include "engine/platform/web/WebAssetFetcher.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <emscripten.h>

// The page's fetcher (web/fetcher.js through Module.bbWeb). Lists of files cross as one text,
// a name a line: one call however many files a scene has.
// clang-format off
EM_JS(char*, bb_web_missing_assets, (), {
    const text = Module.bbWeb && Module.bbWeb.missingAssets ? Module.bbWeb.missingAssets() : "";
    return allocateUTF8(text);
});
EM_JS(void, bb_web_fetch_assets, (const char* files, int urgent), {
    if (Module.bbWeb && Module.bbWeb.fetchAssets) Module.bbWeb.fetchAssets(UTF8ToString(files), urgent !== 0);
});
// out must have room for three doubles; shifting its byte address right by 3 gives the index into
// HEAPF64, whose elements are 8 bytes wide.
EM_JS(void, bb_web_asset_progress, (const char* files, double* out), {
    const p = Module.bbWeb && Module.bbWeb.assetProgress ? Module.bbWeb.assetProgress(UTF8ToString(files))
                                                          : { done: 0, total: 0, failed: false };
    HEAPF64[out >> 3] = p.done;
    HEAPF64[(out >> 3) + 1] = p.total;
    HEAPF64[(out >> 3) + 2] = p.failed ? 1 : 0;
});
// clang-format on

namespace engine {
namespace {

/// The one fetcher the page reports arrivals to.
WebAssetFetcher* pageFetcher = nullptr;

// Gives different spellings of a path one key: a/./b.png and a/x/../b.png both become a/b.png.
std::string nameOf(const std::filesystem::path& file) {
    return file.lexically_normal().generic_string();
}

} // namespace

WebAssetFetcher::WebAssetFetcher() {
    char* text = bb_web_missing_assets();
    std::string list = text ? text : "";
    // allocateUTF8 took the text from the C heap, so it is freed here once copied.
    std::free(text);
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find('\n', start);
        // The last name may come without a newline.
        if (end == std::string::npos) {
            end = list.size();
        }
        if (end > start) {
            missing_.insert(list.substr(start, end - start));
        }
        start = end + 1;
    }
    if (!missing_.empty()) {
        logInfo("assets: " + std::to_string(missing_.size()) +
                " pictures and clips are fetched when a scene needs them");
    }
    pageFetcher = this;
}

WebAssetFetcher::~WebAssetFetcher() {
    // A fetcher created later may have taken the place already and must stay registered.
    if (pageFetcher == this) {
        pageFetcher = nullptr;
    }
}

bool WebAssetFetcher::present(const std::filesystem::path& file) const {
    // With nothing missing, the path need not be normalised.
    return missing_.empty() || missing_.find(nameOf(file)) == missing_.end();
}

void WebAssetFetcher::fetch(const std::vector<std::filesystem::path>& files, Urgency urgency) {
    std::string list;
    for (const auto& file : files) {
        std::string name = nameOf(file);
        if (missing_.find(name) == missing_.end()) {
            continue;
        }
        auto it = asked_.find(name);
        // A name already asked for goes out again only when Ahead rises to Now.
        if (it != asked_.end() && (it->second == Urgency::Now || urgency == Urgency::Ahead)) {
            continue;
        }
        asked_[name] = urgency;
        list += name;
        list += '\n';
    }
    if (!list.empty()) {
        bb_web_fetch_assets(list.c_str(), urgency == Urgency::Now ? 1 : 0);
    }
}

AssetFetcher::Progress
WebAssetFetcher::progress(const std::vector<std::filesystem::path>& files) const {
    std::string list;
    for (const auto& file : files) {
        // Unlike in fetch, names are not checked against missing_, so the page is asked about the
        // whole list.
        list += nameOf(file);
        list += '\n';
    }
    double out[3] = {0.0, 0.0, 0.0};
    bb_web_asset_progress(list.c_str(), out);
    Progress progress;
    progress.bytesDone = static_cast<std::uintmax_t>(out[0]);
    progress.bytesTotal = static_cast<std::uintmax_t>(out[1]);
    progress.failed = out[2] != 0.0;
    return progress;
}

void WebAssetFetcher::arrived(const std::string& file) {
    // The name is used as given, without nameOf; an unknown one changes nothing.
    missing_.erase(file);
    asked_.erase(file);
}

/// The page wrote one fetched file into /assets.
extern "C" EMSCRIPTEN_KEEPALIVE void bb_asset_arrived(const char* file) {
    if (pageFetcher && file) {
        pageFetcher->arrived(file);
    }
}

} // namespace engine
