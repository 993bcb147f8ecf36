/* The floor of the start-up benchmark: the least an SDL program does to show a first frame in
 * a window, with the game's window size and flags and the same choice of renderer (SDL's
 * software renderer straight onto the window's own pixels where there is no graphics device or
 * on SDL's offscreen driver, as the game picks there; otherwise an accelerated one). It clears
 * the window to a colour, presents once, writes the line the game writes after its first
 * present, and waits to be ended. */
#include <SDL.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const int software = (driver && strcmp(driver, "offscreen") == 0) ||
                         (access("/dev/dri", F_OK) != 0 && access("/dev/nvidia0", F_OK) != 0);
    SDL_Renderer* renderer = NULL;
    if (!software) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer) {
        /* Without this SDL would first try to put the window's pixels on GL, which on a
         * machine without a graphics card starts a GL driver that runs on the processor. */
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        fprintf(stderr, "no renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 40, 60, 220, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    fprintf(stderr, "first frame shown\n");
    fflush(stderr);
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                SDL_Quit();
                return 0;
            }
        }
        SDL_Delay(10);
    }
}
