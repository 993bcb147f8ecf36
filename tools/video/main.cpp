// bb_introvideo: draws the intro title sequence frame by frame and encodes it as
// introvideo.mp4 (960x540, 30 fps, H.264 yuv420p).
//
//   bb_introvideo OUTPUT.mp4 [SOUNDTRACK.wav]

#include "IntroAnimation.h"
#include "VideoEncoder.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bb_introvideo OUTPUT.mp4 [SOUNDTRACK.wav]\n");
        return 2;
    }
    constexpr int kFps = 30;
    // 540 lines are more than a phone shows the film at and look sharp in a desktop window;
    // 720 would cost half as many bytes again on every first visit.
    constexpr int kFilmWidth = 960;
    constexpr int kFilmHeight = 540;
    using bb::video::IntroAnimation;
    try {
        const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kFilmWidth, kFilmHeight),
            &cairo_surface_destroy);
        const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()),
                                                                    &cairo_destroy);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "bb_introvideo: cannot create a drawing surface\n");
            return 1;
        }
        // The animation is laid out on its own 1280x720 grid and drawn straight at the film's
        // size, so outlines stay crisp rather than blurred by a later scaling.
        cairo_scale(cr.get(), static_cast<double>(kFilmWidth) / IntroAnimation::kWidth,
                    static_cast<double>(kFilmHeight) / IntroAnimation::kHeight);
        const IntroAnimation animation;
        bb::video::PcmAudio sound;
        if (argc == 3)
            sound = bb::video::WavReader::read(argv[2]);
        bb::video::VideoEncoder encoder(argv[1], kFilmWidth, kFilmHeight, kFps,
                                        argc == 3 ? &sound : nullptr);
        const int frames = static_cast<int>(std::lround(IntroAnimation::kDuration * kFps));
        for (int i = 0; i < frames; ++i) {
            animation.draw(cr.get(), static_cast<double>(i) / kFps);
            cairo_surface_flush(surface.get());
            encoder.addFrame(cairo_image_surface_get_data(surface.get()),
                             cairo_image_surface_get_stride(surface.get()));
        }
        encoder.finish();
        std::printf("%s: %d frames, %.1f s\n", argv[1], frames, static_cast<double>(frames) / kFps);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bb_introvideo: %s\n", error.what());
        return 1;
    }
    return 0;
}
