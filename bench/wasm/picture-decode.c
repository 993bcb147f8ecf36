/* Decoding pictures in WebAssembly, as the browser build does: PNG through SDL2_image's
 * built-in reader and a conversion to ARGB8888, WebP through libwebp straight into an ARGB8888
 * surface. Run by bench/wasm/picture-decode.sh in node; prints the median of each file's
 * decode time in milliseconds.
 *
 *   picture-decode FILE... */
#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <webp/decode.h>

/* Returns the whole file in a malloc'd buffer that the caller frees, with its length in size. A
   failed open or a short read gives NULL. */
static unsigned char* readAll(const char* path, size_t* size) {
    FILE* f = fopen(path, "rb");
    if (!f) {
        return NULL;
    }
    fseek(f, 0, SEEK_END);
    *size = (size_t)ftell(f);
    fseek(f, 0, SEEK_SET);
    unsigned char* bytes = malloc(*size);
    if (fread(bytes, 1, *size, f) != *size) {
        free(bytes);
        bytes = NULL;
    }
    fclose(f);
    return bytes;
}

static SDL_Surface* decode(const unsigned char* bytes, size_t size) {
    /* A WebP file starts with "RIFF" and a four-byte length, so its "WEBP" tag sits at bytes 8 to
       11. The size test keeps memcmp inside the buffer; whatever lacks the tag is tried as PNG. */
    if (size > 12 && memcmp(bytes + 8, "WEBP", 4) == 0) {
        int w = 0;
        int h = 0;
        if (!WebPGetInfo(bytes, size, &w, &h)) {
            return NULL;
        }
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        /* ARGB8888 is a packed 32-bit value, which little-endian WebAssembly stores as B, G, R, A
           bytes, so the BGRA decoder can write into the surface without a conversion. */
        if (!WebPDecodeBGRAInto(bytes, size, s->pixels, (size_t)s->pitch * h, s->pitch)) {
            SDL_FreeSurface(s);
            return NULL;
        }
        return s;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, (int)size);
    SDL_Surface* png = IMG_LoadPNG_RW(rw);
    /* IMG_LoadPNG_RW leaves the stream open, so it is closed here; the bytes still belong to the
       caller. */
    SDL_RWclose(rw);
    SDL_Surface* s = png ? SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0) : NULL;
    SDL_FreeSurface(png);
    return s;
}

static int byValue(const void* a, const void* b) {
    const double x = *(const double*)a;
    const double y = *(const double*)b;
    /* Yields -1, 0 or 1. Returning x - y as an int would make times 0.3 ms apart compare equal. */
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    enum { kRuns = 9 };
    for (int i = 1; i < argc; ++i) {
        size_t size = 0;
        unsigned char* bytes = readAll(argv[i], &size);
        if (!bytes) {
            fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        double times[kRuns];
        int w = 0;
        int h = 0;
        for (int r = 0; r < kRuns; ++r) {
            const double start = emscripten_get_now();
            SDL_Surface* s = decode(bytes, size);
            times[r] = emscripten_get_now() - start;
            if (!s) {
                fprintf(stderr, "cannot decode %s\n", argv[i]);
                return 1;
            }
            w = s->w;
            h = s->h;
            SDL_FreeSurface(s);
        }
        qsort(times, kRuns, sizeof times[0], byValue);
        /* With nine sorted times, index 9 / 2 = 4 has four on either side, so one slow run does
           not shift the result. */
        printf("%s\t%dx%d\t%zu bytes\t%.2f ms\n", argv[i], w, h, size, times[kRuns / 2]);
        free(bytes);
    }
    return 0;
}
