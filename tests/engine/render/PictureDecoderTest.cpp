// Pictures decode into the renderer's 32-bit ARGB layout with their colours and transparency,
// whether WebP (the built art) or PNG; pictures larger than the engine draws are refused from
// their header, before a pixel is decoded; damaged ones fail cleanly with their reason; a
// refused picture stays in the library and draws nothing.
#include "engine/render/PictureDecoder.h"

#include "engine/core/Assets.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestEngine.h"

#include <SDL.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>
#include <webp/encode.h>

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A real built PNG: the app icon (48x48, with transparency).
std::string realPng() {
    return readFile(testing_support::builtAssets() / "icons" / "48x48" / "apps" /
                    "ballotbrawl.png");
}

/// A real built WebP with transparency (the extended "VP8X" layout).
std::string realWebP() {
    return readFile(testing_support::builtAssets() / "art" / "effects" / "effect_block.webp");
}

/// One pixel in straight (not premultiplied) colour.
struct Pixel {
    std::uint8_t r, g, b, a;
};

/// A 16x16 picture of four flat 8x8 quadrants: red, green, blue and half-transparent white
/// (or opaque white). Flat blocks keep lossy coding's colours close to the drawn ones.
std::vector<Pixel> quadrants(bool withAlpha) {
    std::vector<Pixel> pixels(16 * 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const int q = (y / 8) * 2 + x / 8;
            const Pixel colours[4] = {{220, 30, 30, 255},
                                      {30, 200, 40, 255},
                                      {30, 40, 210, 255},
                                      {250, 250, 250, std::uint8_t(withAlpha ? 128 : 255)}};
            pixels[y * 16 + x] = colours[q];
        }
    }
    return pixels;
}

/// `pixels` (16x16) as a WebP; lossless or lossy (transparency is kept losslessly either way).
std::string encodeWebP(const std::vector<Pixel>& pixels, bool lossless) {
    std::uint8_t* out = nullptr;
    const auto* rgba = reinterpret_cast<const std::uint8_t*>(pixels.data());
    const std::size_t size = lossless ? WebPEncodeLosslessRGBA(rgba, 16, 16, 16 * 4, &out)
                                      : WebPEncodeRGBA(rgba, 16, 16, 16 * 4, 90, &out);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    WebPFree(out);
    return bytes;
}

/// The picture's header claiming another size (the size must be refused before anything looks
/// further). PNG: IHDR's width and height; WebP "VP8X": the canvas size less one, 24 bits
/// each; WebP "VP8 ": the frame's 14-bit width and height.
std::string claiming(std::string bytes, std::uint32_t width, std::uint32_t height) {
    auto put = [&](std::size_t at, std::uint32_t v, int count, bool bigEndian) {
        for (int i = 0; i < count; ++i) {
            const int shift = bigEndian ? 8 * (count - 1 - i) : 8 * i;
            bytes[at + i] = static_cast<char>((v >> shift) & 0xff);
        }
    };
    if (bytes.compare(12, 4, "IHDR") == 0) {
        put(16, width, 4, true);
        put(20, height, 4, true);
    } else if (bytes.compare(12, 4, "VP8X") == 0) {
        put(24, width - 1, 3, false);
        put(27, height - 1, 3, false);
    } else {
        put(26, width, 2, false);
        put(28, height, 2, false);
    }
    return bytes;
}

/// The PNG with the chunk after its header claiming 2 GB: the decoder would read on past the
/// end for half a minute.
std::string lyingChunk(std::string png) {
    const std::size_t second = 8 + 12 + 13; // signature, then the header chunk
    png.replace(second, 4, "\x7f\xff\xff\xff");
    return png;
}

SDL_Surface* decode(const std::string& bytes, std::string& why) {
    return engine::decodePicture(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                 why);
}

Pixel pixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
    std::uint32_t value = 0;
    std::memcpy(&value, row + x * 4, 4);
    Pixel p{};
    SDL_GetRGBA(value, s->format, &p.r, &p.g, &p.b, &p.a);
    return p;
}

TEST(PictureDecoder, WebPsDecodeToTheirColoursAndTransparency) {
    const struct {
        const char* what;
        bool lossless;
        bool withAlpha;
        int tolerance; ///< colour difference allowed; transparency is always exact
    } cases[] = {
        {"lossless, opaque", true, false, 0},
        {"lossless, half-transparent quadrant", true, true, 0},
        {"lossy, opaque", false, false, 8},
        {"lossy, half-transparent quadrant (as the built art)", false, true, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Pixel> drawn = quadrants(c.withAlpha);
        std::string why;
        SDL_Surface* s = decode(encodeWebP(drawn, c.lossless), why);
        ASSERT_NE(s, nullptr) << why;
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(s->w, 16);
        ASSERT_EQ(s->h, 16);
        // The centre of each quadrant, away from where lossy coding blends neighbours.
        for (const auto& [x, y] : {std::pair{3, 3}, {12, 4}, {4, 12}, {11, 11}}) {
            const Pixel want = drawn[y * 16 + x];
            const Pixel got = pixelAt(s, x, y);
            EXPECT_LE(std::abs(got.r - want.r), c.tolerance) << x << "," << y;
            EXPECT_LE(std::abs(got.g - want.g), c.tolerance) << x << "," << y;
            EXPECT_LE(std::abs(got.b - want.b), c.tolerance) << x << "," << y;
            EXPECT_EQ(got.a, want.a) << x << "," << y;
        }
        SDL_FreeSurface(s);
    }
}

TEST(PictureDecoder, RealPicturesDecodeAndHugeOrDamagedOnesAreRefusedWithTheirReason) {
    const std::string png = realPng();
    const std::string webp = realWebP();
    const std::string opaqueWebP = encodeWebP(quadrants(false), false); // the plain "VP8 " form
    ASSERT_GT(png.size(), 30u);
    ASSERT_GT(webp.size(), 30u);
    ASSERT_EQ(webp.compare(12, 4, "VP8X"), 0);
    ASSERT_EQ(opaqueWebP.compare(12, 4, "VP8 "), 0);
    for (const std::string* good : {&png, &webp, &opaqueWebP}) {
        std::string why;
        SDL_Surface* s = decode(*good, why);
        ASSERT_NE(s, nullptr) << why;
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        SDL_FreeSurface(s);
    }

    std::string riffOfAnotherKind = webp;
    riffOfAnotherKind.replace(8, 4, "WAVE");
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"a PNG claiming 16000x16000", claiming(png, 16000, 16000),
         "16000x16000 pixels (at most 4096"},
        {"a PNG one side too long", claiming(png, 4097, 1), "4097x1 pixels"},
        {"a PNG of no pixels", claiming(png, 0, 10), "0x10 pixels"},
        {"a PNG cut short", png.substr(0, png.size() / 2), "cannot decode"},
        {"a PNG chunk past the end", lyingChunk(png), "the file ends inside a chunk"},
        {"a WebP claiming 16000x16000", claiming(webp, 16000, 16000),
         "16000x16000 pixels (at most 4096"},
        {"a plain WebP one side too long", claiming(opaqueWebP, 4097, 16), "4097x16 pixels"},
        {"a plain WebP of no pixels", claiming(opaqueWebP, 0, 16), "0x16 pixels"},
        {"a WebP whose header disagrees with its frame", claiming(webp, 100, 100),
         "cannot decode: the picture's data is damaged"},
        {"a WebP cut short", webp.substr(0, webp.size() / 2), "cannot decode: the file is cut"},
        {"another kind of RIFF file", riffOfAnotherKind, "neither a PNG nor a WebP picture"},
        {"not a picture", "GIF89a" + png.substr(6), "neither a PNG nor a WebP picture"},
        {"too short to have a header", webp.substr(0, 20), "neither a PNG nor a WebP picture"},
    };
    for (const auto& c : cases) {
        std::string why;
        SDL_Surface* bad = decode(c.bytes, why);
        EXPECT_EQ(bad, nullptr) << c.what;
        SDL_FreeSurface(bad);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST(PictureDecoder, TheLibraryKeepsARefusedPictureWithNoSizeAndSaysSoOnce) {
    testing_support::TempFolder dir;
    std::filesystem::create_directories(dir.path() / "art");
    std::ofstream(dir.path() / "art" / "poster.webp", std::ios::binary)
        << claiming(realWebP(), 16000, 16000);
    std::ofstream(dir.path() / "art" / "banner.png", std::ios::binary)
        << claiming(realPng(), 16000, 16000);
    testing_support::LogCapture log;
    engine::Assets assets(dir.path());
    for (const char* name : {"poster", "banner"}) {
        const engine::Sprite* refused = assets.sprite(name);
        ASSERT_NE(refused, nullptr) << name << ": scenes that show it still load";
        EXPECT_EQ(refused->width, 0) << name;
    }
    EXPECT_EQ(log.count("picture refused, it draws nothing"), 2);
    EXPECT_EQ(log.count("poster.webp: 16000x16000 pixels"), 1);
    EXPECT_EQ(log.count("banner.png: 16000x16000 pixels"), 1);
}

// A large picture is decoded over several frames' spare time: piece by piece it must give the
// very pixels a decode in one go gives, and a file cut short must fail as that would.
TEST(PictureDecoder, APictureDecodedPieceByPieceHasThePixelsOfOneGo) {
    testing_support::TempFolder dir;
    const auto arena = testing_support::builtAssets() / "art" / "arenas" / "arena_07.webp";
    const auto cut = dir.path() / "cut.webp";
    std::ofstream(cut, std::ios::binary) << realWebP().substr(0, realWebP().size() * 2 / 3);
    const auto past = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    for (const auto& file :
         {arena, testing_support::builtAssets() / "art" / "effects" / "effect_block.webp"}) {
        ASSERT_TRUE(engine::PictureDecoding::inPieces(file));
        std::string why;
        SDL_Surface* whole = engine::loadPicture(file, why);
        ASSERT_NE(whole, nullptr) << why;
        engine::PictureDecoding decoding(file);
        int pieces = 1;
        while (!decoding.step(past)) { // a deadline already past: one piece each
            ++pieces;
        }
        SDL_Surface* pieced = decoding.take(why);
        ASSERT_NE(pieced, nullptr) << why;
        EXPECT_GT(pieces, 2) << file;
        ASSERT_EQ(pieced->format->format, whole->format->format);
        ASSERT_EQ(pieced->w, whole->w);
        ASSERT_EQ(pieced->h, whole->h);
        for (int y = 0; y < whole->h; ++y) {
            ASSERT_EQ(std::memcmp(static_cast<const char*>(pieced->pixels) + y * pieced->pitch,
                                  static_cast<const char*>(whole->pixels) + y * whole->pitch,
                                  static_cast<std::size_t>(whole->w) * 4),
                      0)
                << file << " row " << y;
        }
        SDL_FreeSurface(pieced);
        SDL_FreeSurface(whole);
    }
    engine::PictureDecoding damaged(cut);
    while (!damaged.step(past)) {
    }
    std::string why;
    EXPECT_EQ(damaged.take(why), nullptr);
    EXPECT_NE(why.find("cannot decode: the file is cut short"), std::string::npos) << why;
}

} // namespace
