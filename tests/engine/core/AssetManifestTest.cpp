// The asset manifest spares start-up the headers of every picture and clip: the build's own
// describes the whole built folder exactly; a file it does not describe as it is (new,
// changed) is read from its header with one warning; a listed file that is missing stays in
// the library; a damaged or missing manifest means reading every header, as without one.
#include "engine/core/AssetManifest.h"

#include "engine/core/Assets.h"
#include "engine/core/FileRead.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using engine::Assets;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

/// A one-second silent 16-bit mono WAV at 8 kHz.
std::string silentWav() {
    auto put = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    std::string out = "RIFF";
    put(out, 36 + 16000, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, 1, 2);
    put(out, 8000, 4);
    put(out, 16000, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out += "data";
    put(out, 16000, 4);
    out += std::string(16000, '\0');
    return out;
}

/// A small asset folder: `pictures` copies of two built WebP pictures of different sizes, one
/// PNG (the built app icon: PNGs under art/ are pictures too), one clip, and (unless told not
/// to) its manifest.
class ManifestFolder : public testing::Test {
  protected:
    void make(int pictures, bool withManifest = true) {
        const fs::path art = testing_support::builtAssets() / "art";
        const std::string small = readFile(art / "effects" / "effect_block.webp");
        const std::string large = readFile(art / "arenas" / "arena_00.webp");
        ASSERT_FALSE(small.empty());
        ASSERT_FALSE(large.empty());
        for (int i = 0; i < pictures; ++i) {
            writeFile(root() / "art" / ("p" + std::to_string(100 + i) + ".webp"),
                      i == 0 ? large : small);
        }
        writeFile(root() / "art" / "icon.png", readFile(testing_support::builtAssets() / "icons" /
                                                        "48x48" / "apps" / "ballotbrawl.png"));
        writeFile(root() / "sound" / "hum.wav", silentWav());
        if (withManifest) {
            writeFile(root() / engine::kAssetManifestFile,
                      engine::assetManifestText(Assets(root(), Assets::Indexing::ReadEveryHeader)));
        }
    }
    const fs::path& root() const { return folder_.path(); }

    testing_support::TempFolder folder_;
};

TEST(AssetManifest, TheBuildsManifestDescribesEveryBuiltPictureAndClip) {
    const fs::path built = testing_support::builtAssets();
    const Assets fromManifest(built);
    const Assets fromHeaders(built, Assets::Indexing::ReadEveryHeader);
    EXPECT_EQ(fromManifest.headersRead(), 0u);
    ASSERT_EQ(fromManifest.sprites().size(), fromHeaders.sprites().size());
    ASSERT_GT(fromHeaders.sprites().size(), 100u);
    for (const engine::Sprite* s : fromHeaders.sprites()) {
        const engine::Sprite* listed = fromManifest.sprite(s->name);
        ASSERT_NE(listed, nullptr) << s->name;
        EXPECT_EQ(listed->file, s->file);
        EXPECT_EQ(listed->width, s->width) << s->name;
        EXPECT_EQ(listed->height, s->height) << s->name;
    }
    ASSERT_EQ(fromManifest.clips().size(), fromHeaders.clips().size());
    for (const engine::AudioClip* c : fromHeaders.clips()) {
        const engine::AudioClip* listed = fromManifest.clip(c->name);
        ASSERT_NE(listed, nullptr) << c->name;
        EXPECT_EQ(listed->file, c->file);
        EXPECT_EQ(listed->sampleRate, c->sampleRate) << c->name;
        EXPECT_EQ(listed->channels, c->channels) << c->name;
        EXPECT_EQ(listed->frames, c->frames) << c->name;
        EXPECT_EQ(listed->dataOffset, c->dataOffset) << c->name;
    }
}

TEST_F(ManifestFolder, AWholeManifestOpensTheLibraryWithoutReadingAHeader) {
    make(3);
    testing_support::LogCapture log;
    const Assets assets(root());
    EXPECT_EQ(assets.headersRead(), 0u);
    EXPECT_TRUE(log.lines().empty());
    ASSERT_NE(assets.sprite("p100"), nullptr);
    EXPECT_EQ(assets.sprite("p100")->width, 1280);
    EXPECT_EQ(assets.sprite("p100")->file, root() / "art" / "p100.webp");
    ASSERT_NE(assets.sprite("icon"), nullptr);
    EXPECT_EQ(assets.sprite("icon")->height, 48);
    EXPECT_EQ(assets.sprite("icon")->file, root() / "art" / "icon.png");
    ASSERT_NE(assets.clip("hum"), nullptr);
    EXPECT_FLOAT_EQ(assets.clip("hum")->length(), 1.0f);
    // The samples are still read from the file where the manifest says they start.
    EXPECT_TRUE(assets.loadSamples(*assets.clip("hum")));
    EXPECT_EQ(assets.clip("hum")->samples.size(), 8000u);
}

TEST_F(ManifestFolder, FilesNotListedAsTheyAreAreReadWithOneWarning) {
    make(3);
    // p101 changed (now the large picture), p200 is new: both read, one line names the first.
    fs::copy_file(root() / "art" / "p100.webp", root() / "art" / "p101.webp",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(root() / "art" / "p102.webp", root() / "art" / "p200.webp");
    testing_support::LogCapture log;
    const Assets assets(root());
    EXPECT_EQ(assets.headersRead(), 2u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("asset manifest out of date: 2 files"), 1);
    EXPECT_EQ(log.count("art/p101.webp"), 1);
    EXPECT_EQ(assets.sprite("p101")->width, 1280);
    EXPECT_NE(assets.sprite("p200"), nullptr);
}

TEST_F(ManifestFolder, AListedFileThatIsMissingStaysInTheLibrary) {
    make(3);
    fs::remove(root() / "art" / "p100.webp");
    fs::remove(root() / "sound" / "hum.wav");
    testing_support::LogCapture log;
    const Assets assets(root());
    EXPECT_EQ(assets.headersRead(), 0u);
    EXPECT_TRUE(log.lines().empty());
    // A browser fetches it before it is needed; until then it keeps its listed size.
    ASSERT_NE(assets.sprite("p100"), nullptr);
    EXPECT_EQ(assets.sprite("p100")->height, 720);
    // Playing the missing clip fails as for any unreadable file, once, without a crash.
    ASSERT_NE(assets.clip("hum"), nullptr);
    EXPECT_FALSE(assets.loadSamples(*assets.clip("hum")));
    EXPECT_EQ(log.lines(engine::LogLevel::Error).size(), 1u);
}

TEST_F(ManifestFolder, AMissingOrDamagedManifestMeansReadingEveryHeaderWithOneLine) {
    const auto zeros = [](int count) {
        std::string list = "0";
        for (int i = 1; i < count; ++i) {
            list += ",0";
        }
        return list;
    };
    const struct {
        const char* what;
        std::string text; ///< empty: no manifest at all
    } cases[] = {
        {"missing", ""},
        {"not JSON", "{\"format\": "},
        {"another format", R"({"format": "ballotbrawl-assets 2", "pictures": {}, "clips": {}})"},
        {"a negative width",
         R"({"format": "ballotbrawl-assets 1", "clips": {}, "pictures":
             {"art/p100.png": {"bytes": 1, "width": -5, "height": 10}}})"},
        {"a picture of a kind the game does not read",
         R"({"format": "ballotbrawl-assets 1", "clips": {}, "pictures":
             {"art/p100.bmp": {"bytes": 1, "width": 5, "height": 10}}})"},
        {"a picture outside the folder",
         R"({"format": "ballotbrawl-assets 1", "clips": {}, "pictures":
             {"art/../../p100.png": {"bytes": 1, "width": 5, "height": 10}}})"},
        {"a clip with three channels",
         R"({"format": "ballotbrawl-assets 1", "pictures": {}, "clips":
             {"sound/hum.wav": {"bytes": 1, "rate": 8000, "channels": 3, "frames": 1,
                                "dataOffset": 44}}})"},
        // Within the size limit, but its tree would take about sixteen times the text.
        {"a list of zeros whose tree is too large",
         R"({"format": "ballotbrawl-assets 1", "pictures": {}, "clips": {}, "zeros": [)" +
             zeros(100000) + "]}"},
    };
    make(20, false);
    const fs::path manifest = root() / engine::kAssetManifestFile;
    // Files that are not what the name claims: a FIFO (whose open would wait for a writer for
    // ever), a folder, and one past the size limit (refused before it is read).
    const struct {
        const char* what;
        void (*make)(const fs::path&);
    } strange[] = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
        {"too large",
         [](const fs::path& f) {
             std::ofstream(f) << "{";
             fs::resize_file(f, engine::file_limits::kManifest.bytes + 1);
         }},
    };
    for (const auto& c : strange) {
        SCOPED_TRACE(c.what);
        fs::remove_all(manifest);
        c.make(manifest);
        testing_support::LogCapture log;
        const Assets assets(root());
        EXPECT_EQ(assets.headersRead(), 22u);
        EXPECT_EQ(assets.sprite("p100")->width, 1280);
        ASSERT_EQ(log.lines(engine::LogLevel::Warning).size(), 1u);
        EXPECT_EQ(log.count({"asset manifest not used", manifest.string()}), 1);
    }
    fs::remove_all(manifest);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(manifest);
        if (!c.text.empty()) {
            writeFile(manifest, c.text);
        }
        testing_support::LogCapture log;
        const Assets assets(root());
        EXPECT_EQ(assets.headersRead(), 22u);
        EXPECT_EQ(assets.sprite("p100")->width, 1280);
        EXPECT_FLOAT_EQ(assets.clip("hum")->length(), 1.0f);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count("asset manifest not used"), 1);
    }
}

TEST_F(ManifestFolder, AClipListedWithNoRateOrNoChannelsIsReadFromItsHeaderWithOneLine) {
    // A clip the manifest would leave silent although it has frames: the game says so and
    // reads what the file itself says. A clip refused when the manifest was written (no rate,
    // no channels, no frames) stays silent without a word.
    const struct {
        const char* what;
        const char* entry;
        bool complains;
    } cases[] = {
        {"no rate", R"({"bytes": 16044, "rate": 0, "channels": 1, "frames": 8000,
                       "dataOffset": 44})",
         true},
        {"no channels", R"({"bytes": 16044, "rate": 8000, "channels": 0, "frames": 8000,
                           "dataOffset": 44})",
         true},
        {"refused", R"({"bytes": 16044, "rate": 0, "channels": 0, "frames": 0,
                       "dataOffset": 0})",
         false},
    };
    make(1);
    const fs::path file = root() / engine::kAssetManifestFile;
    const auto whole = nlohmann::json::parse(readFile(file));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto edited = whole;
        edited["clips"]["sound/hum.wav"] = nlohmann::json::parse(c.entry);
        writeFile(file, edited.dump());
        testing_support::LogCapture log;
        const Assets assets(root());
        ASSERT_NE(assets.clip("hum"), nullptr);
        if (c.complains) {
            ASSERT_EQ(log.lines().size(), 1u) << "one line, and no other";
            EXPECT_EQ(log.count({"asset manifest gives sound/hum.wav", "its own header is read"}),
                      1);
            EXPECT_FLOAT_EQ(assets.clip("hum")->length(), 1.0f);
            EXPECT_EQ(assets.clip("hum")->sampleRate, 8000);
        } else {
            EXPECT_EQ(log.count("sound/hum.wav"), 0);
            EXPECT_FLOAT_EQ(assets.clip("hum")->length(), 0.0f);
        }
    }
}

} // namespace
