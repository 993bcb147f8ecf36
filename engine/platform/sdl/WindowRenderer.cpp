#include "engine/platform/sdl/WindowRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

constexpr unsigned kGlRenderer = 0x1F01; // GL_RENDERER

/// The GL implementation behind a GL-based SDL renderer, or empty for any other renderer.
std::string glRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return {};
    }
    // SDL's GL renderers leave their context current on this thread.
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string();
}

/// -1 when BB_SOFTWARE_FRAMEBUFFER is not set, else 0 or 1.
int softwareOverride() {
    const char* value = std::getenv("BB_SOFTWARE_FRAMEBUFFER");
    if (!value || !*value) {
        return -1;
    }
    return std::strcmp(value, "0") == 0 || std::strcmp(value, "false") == 0 ? 0 : 1;
}

SDL_Renderer* createSoftware(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

bool isSoftwareGl(const std::string& glRenderer) {
    static const char* const names[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast",
                                        "SWR"};
    for (const char* name : names) {
        if (glRenderer.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window, bool& vsync, std::string& error) {
    const int forced = softwareOverride();
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    SDL_Renderer* renderer = nullptr;
    if (forced != 1 && (forced == 0 || !offscreen)) {
        renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        const std::string gl = renderer ? glRendererOf(renderer) : std::string();
        if (renderer && forced != 0 && isSoftwareGl(gl)) {
            logInfo("no graphics card (GL is " + gl + "), drawing in software");
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        } else if (!renderer) {
            logInfo(std::string("no accelerated renderer, drawing in software: ") + SDL_GetError());
        }
    }
    if (!renderer) {
        renderer = createSoftware(window);
    }
    if (!renderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    vsync = false;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        logInfo(std::string("drawing with the ") + info.name + " renderer");
    }
    return renderer;
}

} // namespace engine
