// Pictures larger than the engine draws are refused from their header, before a pixel is
// decoded; damaged ones fail cleanly; a refused picture stays in the library and draws nothing.
#include "engine/render/PictureDecoder.h"

#include "engine/core/Assets.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <SDL.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

std::string realPicture() {
    std::ifstream in(testing_support::builtAssets() / "art" / "effects" / "effect_block.png",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The picture with its header claiming another size (the header's checksum is left wrong:
/// the size must be refused before anything looks further).
std::string claiming(std::string png, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return png;
}

/// The picture with the chunk after its header claiming 2 GB: the decoder would read on past
/// the end for half a minute.
std::string lyingChunk(std::string png) {
    const std::size_t second = 8 + 12 + 13; // signature, then the header chunk
    png.replace(second, 4, "\x7f\xff\xff\xff");
    return png;
}

SDL_Surface* decode(const std::string& bytes, std::string& why) {
    return engine::decodePicture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                 why);
}

TEST(PictureDecoder, DecodesARealPictureAndRefusesHugeOrDamagedOnes) {
    const std::string png = realPicture();
    ASSERT_GT(png.size(), 24u);
    std::string why;
    SDL_Surface* good = decode(png, why);
    ASSERT_NE(good, nullptr) << why;
    EXPECT_EQ(good->format->format, SDL_PIXELFORMAT_ARGB8888);
    SDL_FreeSurface(good);

    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"a 16000x16000 claim", claiming(png, 16000, 16000), "16000x16000 pixels (at most 4096"},
        {"one side too long", claiming(png, 4097, 1), "4097x1 pixels"},
        {"no pixels", claiming(png, 0, 10), "0x10 pixels"},
        {"cut short", png.substr(0, png.size() / 2), "cannot decode"},
        {"a chunk past the end", lyingChunk(png), "the file ends inside a chunk"},
        {"not a PNG", "GIF89a" + png.substr(6), "not a PNG picture"},
        {"too short to have a header", png.substr(0, 20), "not a PNG picture"},
    };
    for (const auto& c : cases) {
        why.clear();
        SDL_Surface* bad = decode(c.bytes, why);
        EXPECT_EQ(bad, nullptr) << c.what;
        SDL_FreeSurface(bad);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST(PictureDecoder, TheLibraryKeepsARefusedPictureWithNoSizeAndSaysSoOnce) {
    testing_support::TempFolder dir;
    std::filesystem::create_directories(dir.path() / "art");
    std::ofstream(dir.path() / "art" / "poster.png", std::ios::binary)
        << claiming(realPicture(), 16000, 16000);
    testing_support::LogCapture log;
    engine::Assets assets(dir.path());
    const engine::Sprite* poster = assets.sprite("poster");
    ASSERT_NE(poster, nullptr) << "scenes that show it still load";
    EXPECT_EQ(poster->width, 0);
    EXPECT_EQ(log.count("picture refused, it draws nothing"), 1);
    EXPECT_EQ(log.count("poster.png: 16000x16000 pixels"), 1);
}

} // namespace
