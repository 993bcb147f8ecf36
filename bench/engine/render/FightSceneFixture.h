// A fight-like scene for the drawing benchmarks: a full-screen arena picture, two fighters of
// twelve sprite parts each (limbs turned, the second fighter mirrored) and a heads-up display
// of ten UI images (two of them partly filled bars) and two text labels. The pictures are made
// here and written as PNGs into a temporary folder, so the benchmark needs no built assets.
// The same pictures can be drawn through the engine's drawer or by plain SDL calls.
#pragma once

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Modules.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace bench_render {

namespace fs = std::filesystem;

/// The folder with the UI's fonts: the built assets' copy, else the system's.
inline fs::path fontFolder() {
    // BB_TEST_ASSET_DIR has to be defined by the build. The test is for the font file itself, so a
    // fonts folder without DejaVuSans.ttf also falls back to the system path.
    const fs::path built = fs::path(BB_TEST_ASSET_DIR) / "fonts";
    return fs::exists(built / "DejaVuSans.ttf") ? built
                                                : fs::path("/usr/share/fonts/truetype/dejavu");
}

/// A picture of `w`×`h`: an opaque gradient, or a soft-edged ellipse on transparency.
inline void writePicture(const fs::path& file, int w, int h, SDL_Color colour, bool opaque) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    auto* pixels = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The half-pixel offset samples pixel centres, which keeps the ellipse symmetric: for
            // w = 50, x = 0 gives -0.98 and x = 49 gives 0.98.
            const float fx = (x + 0.5f) / w * 2.0f - 1.0f;
            const float fy = (y + 0.5f) / h * 2.0f - 1.0f;
            // Shade falls from 1.0 in the top row through 0.8 halfway down towards 0.6. It does
            // not exceed 1, so a channel multiplied by it still fits in a Uint8.
            const float shade = 0.6f + 0.4f * (1.0f - static_cast<float>(y) / h);
            Uint8 alpha = 255;
            if (!opaque) {
                // The value is 1 at the centre, 0 on the ellipse and negative outside. Multiplying
                // by 12 and clamping limits the soft border to the outer twelfth of the radius: an
                // edge of 1/24 gives alpha 127, and the corners get 0.
                const float edge = 1.0f - std::sqrt(fx * fx + fy * fy);
                alpha = static_cast<Uint8>(std::clamp(edge * 12.0f, 0.0f, 1.0f) * 255.0f);
            }
            // The pitch is in bytes and may include padding, so the row offset is pitch / 4 in
            // 32-bit pixels rather than w.
            pixels[y * (s->pitch / 4) + x] = SDL_MapRGBA(
                s->format, static_cast<Uint8>(colour.r * shade),
                static_cast<Uint8>(colour.g * shade), static_cast<Uint8>(colour.b * shade), alpha);
        }
    }
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

/// One picture drawn by plain SDL calls, worked out once from the loaded scene.
struct DirectDraw {
    // Borrowed from the engine's assets. DirectDrawer looks up its texture by this address, so it
    // must be the same pointer that addPicture put into sprites_.
    const engine::Sprite* sprite = nullptr;
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0.0;
    // Turning point measured from the top-left corner of dst, as SDL_RenderCopyExF expects, not a
    // screen position.
    SDL_FPoint centre{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    bool rotated = false;
};

// A label for the plain SDL side. Its centre is a screen position; DirectDrawer subtracts half the
// rendered size, which is known only once the font has drawn the text.
struct DirectText {
    std::string text;
    int size = 0;
    bool bold = false;
    SDL_FPoint centre{};
};

// Owns the temporary folder, the engine and the draw lists derived from its scene. The
// construction order matters: pictures, scene, one frame, then the lists. The getters return
// references into the fixture, so users such as DirectDrawer must not outlive it while they still
// need the sprites.
class FightSceneFixture {
  public:
    FightSceneFixture() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string rather
        // than a literal.
        std::string pattern = (fs::temp_directory_path() / "bbbench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        engine::setLogLevel(engine::LogLevel::Error);
        engine::EngineConfig config;
        config.assetDir = folder_;
        game_ = std::make_unique<engine::Engine>(config);
        engine::installEngineSystems(*game_);
        // The scene refers to pictures by name, such as "red_head", so they are registered before
        // it is loaded.
        makePictures();
        std::string error;
        // Stopping here keeps a failed load from being timed as a nearly empty frame.
        if (!game_->loadSceneText(sceneText(), "fight.json", &error)) {
            std::fprintf(stderr, "bench scene: %s\n", error.c_str());
            std::abort();
        }
        // Placements and UI rectangles are read after one full frame, so that first-frame work is
        // already done.
        game_->runFrame();
        workOutDirectDraws();
    }
    ~FightSceneFixture() {
        // The engine goes before its asset folder is deleted. The error_code overload of
        // remove_all reports a failed deletion without throwing from the destructor.
        game_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    engine::Engine& engine() { return *game_; }
    const std::vector<DirectDraw>& draws() const { return draws_; }
    const std::vector<DirectText>& texts() const { return texts_; }
    const std::vector<const engine::Sprite*>& sprites() const { return sprites_; }
    // Counts what workOutDirectDraws marked as rotated. UI images keep the default false, so the
    // result covers world sprites alone.
    int rotatedParts() const {
        return static_cast<int>(std::count_if(draws_.begin(), draws_.end(),
                                              [](const DirectDraw& d) { return d.rotated; }));
    }

  private:
    // The w and h values are the pixel size of the written picture; x, y and angle become the
    // child's local transform, to which the fighter root's position and scale still apply.
    struct Part {
        const char* name;
        int w, h;
        float x, y;  ///< world units from the fighter's root
        float angle; ///< degrees
    };

    // Writes the PNG, registers it and remembers the address of the registered sprite. Later calls
    // add more sprites while earlier pointers are still held, so this relies on the assets keeping
    // a sprite at a fixed address.
    const engine::Sprite& addPicture(const std::string& name, int w, int h, SDL_Color colour,
                                     bool opaque) {
        const fs::path file = folder_ / (name + ".png");
        writePicture(file, w, h, colour, opaque);
        engine::Sprite sprite;
        sprite.name = name;
        sprite.file = file;
        // The size must match the file, because workOutDirectDraws takes its source rectangles
        // from these fields.
        sprite.width = w;
        sprite.height = h;
        const engine::Sprite& added = game_->assets().addSprite(sprite);
        sprites_.push_back(&added);
        return added;
    }

    // Shared by makePictures and sceneText, so picture names and scene references stay in step.
    // The order of the list is also the drawing order: head gets sortingOrder 0 and shinR gets 11,
    // and higher numbers are drawn over lower ones.
    static const std::vector<Part>& parts() {
        static const std::vector<Part> list = {
            {"head", 110, 130, 0.0f, 2.1f, 0.0f},        {"torso", 150, 210, 0.0f, 0.9f, 6.0f},
            {"upperArmL", 56, 130, -0.75f, 1.2f, 35.0f}, {"foreArmL", 48, 120, -1.2f, 0.4f, 70.0f},
            {"handL", 50, 50, -1.55f, 0.0f, 0.0f},       {"upperArmR", 56, 130, 0.7f, 1.2f, -25.0f},
            {"foreArmR", 48, 120, 1.3f, 1.3f, -95.0f},   {"handR", 50, 50, 1.9f, 1.35f, 0.0f},
            {"thighL", 68, 150, -0.35f, -0.55f, 12.0f},  {"shinL", 58, 145, -0.5f, -1.8f, 4.0f},
            {"thighR", 68, 150, 0.4f, -0.55f, -18.0f},   {"shinR", 58, 145, 0.6f, -1.8f, -8.0f},
        };
        return list;
    }

    void makePictures() {
        addPicture("arena", 1280, 720, {90, 120, 170, 255}, true);
        for (const char* fighter : {"red", "blue"}) {
            // Compares the first letter because comparing the two char pointers would compare
            // addresses, not text.
            const SDL_Color colour =
                fighter[0] == 'r' ? SDL_Color{220, 80, 70, 255} : SDL_Color{70, 110, 220, 255};
            for (const Part& p : parts()) {
                addPicture(std::string(fighter) + "_" + p.name, p.w, p.h, colour, false);
            }
        }
        // These names must match the sprites used in sceneText. The pictures share one 256×128
        // size, so the HUD exercises scaling: a portrait, for instance, is squeezed into 90×90.
        const char* hud[] = {"barFrame",    "barFill",     "portrait",  "timerBack",
                             "pauseButton", "punchButton", "kickButton"};
        for (const char* name : hud) {
            addPicture(name, 256, 128, {230, 210, 90, 255}, false);
        }
    }

    // Both anchors get the same point, so the element hangs from one spot of its parent instead of
    // stretching between two.
    static nlohmann::json rect(float ax, float ay, float x, float y, float w, float h) {
        return {{"type", "RectTransform"},
                {"anchorMin", {ax, ay}},
                {"anchorMax", {ax, ay}},
                {"anchoredPosition", {x, y}},
                {"sizeDelta", {w, h}}};
    }

    static nlohmann::json image(const char* name, const std::string& sprite, nlohmann::json r,
                                const char* fill = nullptr, int origin = 0) {
        nlohmann::json img = {{"type", "Image"}, {"sprite", sprite}};
        // Without a fill method the fill keys are left out and the image keeps the engine's
        // defaults. Origin 0 keeps the left end of a horizontal bar and origin 1 the right end.
        if (fill) {
            img["fillMethod"] = fill;
            img["fillAmount"] = 0.7;
            img["fillOrigin"] = origin;
        }
        return {{"name", name}, {"components", {std::move(r), std::move(img)}}};
    }

    static nlohmann::json label(const char* name, const char* text, int size, nlohmann::json r) {
        return {{"name", name},
                {"components",
                 {std::move(r),
                  {{"type", "Text"},
                   {"text", text},
                   {"fontSize", size},
                   {"bold", true},
                   {"horizontalAlignment", "center"},
                   {"verticalAlignment", "middle"}}}}};
    }

    std::string sceneText() const {
        using nlohmann::json;
        json objects = json::array();
        // The extra braces matter: nlohmann reads a list of string-led pairs as an object, so one
        // more level is needed to make "components" an array holding one object. A halfHeight of
        // 3.6 shows 7.2 units, or 100 pixels per unit on a 720-pixel-high screen.
        objects.push_back({{"name", "Camera"},
                           {"tag", "MainCamera"},
                           {"components", {{{"type", "Camera"}, {"halfHeight", 3.6}}}}});
        // Order -10 puts the arena behind the fighter parts, which start at 0.
        objects.push_back(
            {{"name", "Arena"},
             {"components",
              {{{"type", "SpriteRenderer"}, {"sprite", "arena"}, {"sortingOrder", -10}}}}});
        for (int f = 0; f < 2; ++f) {
            const std::string fighter = f == 0 ? "red" : "blue";
            json children = json::array();
            // Restarts for each fighter, so both use 0 to 11 and their parts share sorting orders.
            int order = 0;
            for (const Part& p : parts()) {
                children.push_back({{"name", p.name},
                                    {"position", {p.x, p.y, 0}},
                                    {"rotation", {0, 0, p.angle}},
                                    {"components",
                                     {{{"type", "SpriteRenderer"},
                                       {"sprite", fighter + "_" + p.name},
                                       {"sortingOrder", order++}}}}});
            }
            // The second fighter faces the first: mirrored by its scale.
            objects.push_back({{"name", fighter},
                               {"position", {f == 0 ? -3.0 : 3.0, -0.9, 0}},
                               {"scale", {f == 0 ? 0.8 : -0.8, 0.8, 1}},
                               {"children", children}});
        }
        json hud = json::array();
        // Frames come before fills because UI draws are collected in object order without sorting.
        // Both have the same centre, and the fill is 20 units narrower and 14 lower, which leaves
        // a border.
        hud.push_back(image("BarFrameL", "barFrame", rect(0, 1, 300, -50, 520, 44)));
        hud.push_back(image("BarFillL", "barFill", rect(0, 1, 300, -50, 500, 30), "horizontal", 0));
        hud.push_back(image("BarFrameR", "barFrame", rect(1, 1, -300, -50, 520, 44)));
        hud.push_back(
            image("BarFillR", "barFill", rect(1, 1, -300, -50, 500, 30), "horizontal", 1));
        hud.push_back(image("PortraitL", "portrait", rect(0, 1, 50, -110, 90, 90)));
        hud.push_back(image("PortraitR", "portrait", rect(1, 1, -50, -110, 90, 90)));
        hud.push_back(image("TimerBack", "timerBack", rect(0.5f, 1, 0, -55, 120, 80)));
        hud.push_back(image("Pause", "pauseButton", rect(0.5f, 1, 0, -140, 70, 70)));
        hud.push_back(image("Punch", "punchButton", rect(1, 0, -230, 110, 170, 170)));
        hud.push_back(image("Kick", "kickButton", rect(1, 0, -90, 110, 120, 120)));
        // Uses the same rectangle as TimerBack, so the centred digits land in the middle of that
        // picture.
        hud.push_back(label("Timer", "87", 44, rect(0.5f, 1, 0, -55, 120, 80)));
        hud.push_back(label("Round", "ROUND 2", 30, rect(0.5f, 1, 0, -200, 300, 50)));
        objects.push_back(
            {{"name", "Hud"},
             {"components", {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}}}},
             {"children", hud}});
        return json{{"scene", "Fight"}, {"objects", objects}}.dump();
    }

    /// Where each picture lands, worked out from the scene once, as a hand-written game would
    /// keep it: the timed loop then only issues SDL calls.
    void workOutDirectDraws() {
        engine::World& world = game_->world();
        engine::Camera* camera = engine::Camera::main(world);
        // Default-constructed just as in BM_FightFrame, so these positions and the engine's
        // drawing refer to the same screen size.
        const engine::Screen screen;
        const float screenPerUnit = camera->pixelsPerUnit(screen);
        // Paired with the sorting order because world sprites need sorting, while the UI images
        // are appended afterwards as they come.
        std::vector<std::pair<int, DirectDraw>> sprites;
        for (engine::Object* o : world.allObjects()) {
            auto* sr = o->getComponent<engine::SpriteRenderer>();
            if (!sr || !sr->sprite) {
                continue;
            }
            const engine::Placement p = o->placement();
            const engine::Vec2 scale = p.scale();
            // Screen pixels per picture pixel. With 100 for both values and a scale of 0.8, the
            // 150×210 torso comes out as 120×168.
            const float k = screenPerUnit / sr->pixelsPerUnit;
            // The sign is dropped because mirroring is passed to SDL as a flip, not as a negative
            // width.
            const float w = sr->sprite->width * std::fabs(scale.x) * k;
            const float h = sr->sprite->height * std::fabs(scale.y) * k;
            const bool flip = scale.x < 0.0f;
            // The object's position is the middle of its picture, hence the half width and height
            // taken off for dst below.
            const engine::Vec2 origin = camera->worldToScreen({p.tx, p.ty, p.z}, screen);
            DirectDraw d;
            d.sprite = sr->sprite;
            d.src = {0, 0, sr->sprite->width, sr->sprite->height};
            d.dst = {origin.x - w / 2, origin.y - h / 2, w, h};
            d.centre = {w / 2, h / 2};
            // SDL turns clockwise for positive degrees, while the placement's angle is in radians
            // and runs the other way, so it is converted and negated: 35 degrees becomes -35.
            d.angle = -p.angle() * 180.0 / 3.14159265358979;
            d.flip = flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
            // The small tolerance keeps rounding noise from sending an upright picture through the
            // costlier SDL_RenderCopyExF path.
            d.rotated = std::fabs(d.angle) > 1e-3;
            sprites.emplace_back(sr->sortingOrder, d);
        }
        // Stability matters because the two fighters share orders 0 to 11; equal ones keep the
        // world's object order.
        std::stable_sort(sprites.begin(), sprites.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& s : sprites) {
            draws_.push_back(s.second);
        }
        // A second pass, so UI images follow the sorted world sprites in draws_ and cover them.
        for (engine::Object* o : world.allObjects()) {
            auto* r = o->getComponent<engine::RectTransform>();
            if (!r) {
                continue;
            }
            const engine::ScreenRect area = r->screenRect();
            if (auto* img = o->getComponent<engine::Image>()) {
                DirectDraw d;
                d.sprite = img->sprite;
                d.src = {0, 0, img->sprite->width, img->sprite->height};
                d.dst = {area.x, area.y, area.width, area.height};
                // Source and target are cropped together so the picture is not squashed. At 0.7, a
                // 500-pixel bar becomes 350 wide and its 256-pixel source 179. With origin 1 both
                // start further right, by 150 and 77, which keeps the right end in place.
                if (img->fill() == engine::FillMethod::Horizontal) {
                    const float amount = img->fillAmount();
                    d.dst.w = area.width * amount;
                    d.src.w = static_cast<int>(std::round(img->sprite->width * amount));
                    if (img->fillOrigin == 1) {
                        d.dst.x = area.x + area.width - d.dst.w;
                        d.src.x = img->sprite->width - d.src.w;
                    }
                }
                draws_.push_back(d);
            }
            // Texts go into their own list, which DirectDrawer draws after the pictures.
            if (auto* text = o->getComponent<engine::Text>()) {
                texts_.push_back({text->text,
                                  static_cast<int>(text->fontSize),
                                  text->bold,
                                  {area.x + area.width / 2, area.y + area.height / 2}});
            }
        }
    }

    fs::path folder_;
    std::unique_ptr<engine::Engine> game_;
    // Not owned: these point into the assets of game_ and are valid only while it lives.
    std::vector<const engine::Sprite*> sprites_;
    std::vector<DirectDraw> draws_;
    std::vector<DirectText> texts_;
};

} // namespace bench_render
