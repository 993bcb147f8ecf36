// A part of a picture scaled by nearest neighbour must be exactly that part of SDL's own
// stretch of the whole picture: the drawer shows one where the other was shown before.
#include "engine/render/PixelScale.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    int fromW, fromH, toW, toH;
    SDL_Rect part;
};

TEST(PixelScaleTest, APartMatchesTheSameCutOfSdlsWholeStretch) {
    const ScaleCase cases[] = {
        {64, 48, 160, 120, {0, 0, 160, 120}},        // enlarged, whole
        {64, 48, 157, 97, {30, 11, 100, 80}},        // enlarged by an uneven factor, inner part
        {640, 360, 1600, 900, {160, 90, 1280, 720}}, // a zoomed arena, what the screen shows
        {256, 256, 170, 170, {0, 0, 170, 170}},      // shrunk
        {255, 13, 101, 7, {99, 6, 2, 1}},            // shrunk unevenly, the last corner
        {3, 3, 1000, 1, {0, 0, 1000, 1}},            // one row stretched far
        {1, 1, 5, 5, {2, 2, 3, 3}},
    };
    for (const ScaleCase& c : cases) {
        SDL_Surface* from =
            SDL_CreateRGBSurfaceWithFormat(0, c.fromW, c.fromH, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < c.fromH; ++y) {
            for (int x = 0; x < c.fromW; ++x) {
                // Every source pixel its own value, so a neighbour picked instead shows.
                static_cast<Uint32*>(from->pixels)[y * (from->pitch / 4) + x] =
                    0x80000000u | static_cast<Uint32>(y << 12 | x);
            }
        }
        SDL_Surface* whole =
            SDL_CreateRGBSurfaceWithFormat(0, c.toW, c.toH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(SDL_SoftStretch(from, nullptr, whole, nullptr), 0) << SDL_GetError();
        SDL_Surface* part =
            SDL_CreateRGBSurfaceWithFormat(0, c.part.w + 3, c.part.h, 32, SDL_PIXELFORMAT_ARGB8888);
        const engine::PixelRows in{from->pixels, from->w, from->h, from->pitch};
        // Written into a wider buffer, as into the drawer's reused one.
        const engine::PixelRows out{part->pixels, c.part.w, c.part.h, part->pitch};
        engine::scaleNearestPart(in, c.toW, c.toH, c.part.x, c.part.y, out);
        int wrong = 0;
        for (int y = 0; y < c.part.h; ++y) {
            for (int x = 0; x < c.part.w; ++x) {
                const Uint32 want = static_cast<const Uint32*>(
                    whole->pixels)[(c.part.y + y) * (whole->pitch / 4) + c.part.x + x];
                wrong += out.row(y)[x] != want;
            }
        }
        EXPECT_EQ(wrong, 0) << c.fromW << "x" << c.fromH << " to " << c.toW << "x" << c.toH;
        SDL_FreeSurface(part);
        SDL_FreeSurface(whole);
        SDL_FreeSurface(from);
    }
}

} // namespace
