// The built fonts are cut down to the characters the game can show. Every character of the
// scene, template and data files, and every letter a typed or stored name may hold in a
// Western or Central European language, must still have its glyph; anything else must draw
// as a visible box, so a name is never drawn blank.
#include "engine/render/TextureCache.h"
#include "support/TestEngine.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

/// The code points of a UTF-8 text (the data files are UTF-8; a stray byte counts as itself).
std::set<char32_t> codePoints(const std::string& text) {
    std::set<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : 0;
        char32_t cp = extra ? (c & (0x3f >> extra)) : c;
        for (int k = 1; k <= extra && i + k < text.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        }
        if (cp >= 0x20) {
            out.insert(cp);
        }
        i += 1 + extra;
    }
    return out;
}

std::string utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xc0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        s += static_cast<char>(0xe0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        s += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return s;
}

class FontCoverageTest : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_WasInit() || TTF_Init() == 0, true);
        file_ = testing_support::builtAssets() / "fonts" / GetParam();
        font_ = TTF_OpenFont(file_.string().c_str(), 32);
        ASSERT_NE(font_, nullptr) << file_;
    }
    void TearDown() override {
        if (font_) {
            TTF_CloseFont(font_);
        }
    }
    bool provided(char32_t cp) const { return TTF_GlyphIsProvided32(font_, cp) != 0; }

    fs::path file_;
    TTF_Font* font_ = nullptr;
};

TEST_P(FontCoverageTest, HoldsEveryCharacterOfTheDataFilesAndOfEuropeanNames) {
    std::set<char32_t> wanted;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(BB_SOURCE_DIR) / "assets")) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".json" || ext == ".txt")) {
            std::ifstream in(entry.path(), std::ios::binary);
            const auto found =
                codePoints({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
            wanted.insert(found.begin(), found.end());
        }
    }
    for (char32_t cp = 0x20; cp <= 0x7e; ++cp) {
        wanted.insert(cp);
    }
    for (char32_t cp = 0xa1; cp <= 0x17f; ++cp) { // Latin-1 and Latin Extended-A
        wanted.insert(cp);
    }
    for (char32_t cp : {U'€', U'–', U'—', U'‘', U'’', U'“', U'”', U'…', U'•', U'\uFFFD'}) {
        wanted.insert(cp);
    }
    std::string missing;
    for (char32_t cp : wanted) {
        if (!provided(cp)) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X ", static_cast<unsigned>(cp));
            missing += name;
        }
    }
    EXPECT_EQ(missing, "") << file_;
}

TEST_P(FontCoverageTest, CutDownToAFraction) {
    // The whole DejaVu Sans holds Cyrillic and Greek; the game's copy must not, or the cut
    // was skipped and every browser downloads ten times the font.
    EXPECT_FALSE(provided(U'Ж'));
    EXPECT_LT(fs::file_size(file_), 150u * 1024) << file_;
}

TEST_P(FontCoverageTest, ACharacterOutsideTheFontDrawsABoxNotNothing) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        engine::TextureCache cache(renderer, file_.parent_path());
        const bool bold = std::string(GetParam()).find("Bold") != std::string::npos;
        for (char32_t cp : {U'Ж', U'東', U'Ł'}) {
            int w = 0;
            int h = 0;
            SDL_Texture* text = cache.text(utf8(cp), 32, bold, w, h);
            ASSERT_NE(text, nullptr) << std::hex << static_cast<unsigned>(cp);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            const SDL_Rect where{0, 0, w, h};
            SDL_RenderCopy(renderer, text, nullptr, &where);
            SDL_RenderPresent(renderer);
            int lit = 0;
            const auto* pixels = static_cast<const std::uint32_t*>(target->pixels);
            for (int y = 0; y < target->h; ++y) {
                for (int x = 0; x < target->w; ++x) {
                    lit += (pixels[y * target->pitch / 4 + x] & 0xffffff) != 0;
                }
            }
            EXPECT_GT(lit, 20) << "U+" << std::hex << static_cast<unsigned>(cp) << " draws nothing";
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

INSTANTIATE_TEST_SUITE_P(BuiltFonts, FontCoverageTest,
                         testing::Values("DejaVuSans.ttf", "DejaVuSans-Bold.ttf"));

} // namespace
