/*
 * Wraps a cairo image surface and its context, and moves pictures between that surface and WebP or
 * PNG files. Every canvas is built through the adopting constructor, which takes ownership of a
 * surface and reads the size back from it. cairo handles PNG itself, while the WebP paths convert
 * pixels by hand, because cairo stores colour multiplied by alpha and WebP stores it straight.
 * Code that touches pixel memory must flush the surface first and mark it dirty after writing.
 */
#include "tools/art/Canvas.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>
#include <webp/decode.h>
#include <webp/encode.h>

namespace artgen {

Canvas::Canvas(int width, int height)
    : Canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

// Takes ownership even on failure: a surface in an error state is destroyed here, since the
// destructor does not run for an object whose constructor threw. cairo reports a bad size through
// this status, not through a null pointer.
Canvas::Canvas(cairo_surface_t* adopted) : surface_(adopted) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        throw std::runtime_error("cannot create a drawing surface");
    }
    width_ = cairo_image_surface_get_width(surface_);
    height_ = cairo_image_surface_get_height(surface_);
    cr_ = cairo_create(surface_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// The ending picks the decoder and is case-sensitive; any name that does not end in .webp is read
// as PNG.
Canvas Canvas::fromFile(const std::string& path) {
    if (endsWith(path, ".webp")) {
        const std::vector<std::uint8_t> bytes = readFile(path);
        int w = 0;
        int h = 0;
        if (!WebPGetInfo(bytes.data(), bytes.size(), &w, &h)) {
            throw std::runtime_error("cannot read " + path);
        }
        Canvas out(w, h);
        // cairo must finish pending work before its pixel memory is written directly; the
        // mark_dirty call below then tells it that the contents changed.
        cairo_surface_flush(out.surface_);
        unsigned char* pixels = cairo_image_surface_get_data(out.surface_);
        const int stride = cairo_image_surface_get_stride(out.surface_);
        // Premultiplied BGRA is cairo's ARGB32 on a little-endian machine, the only kind the
        // generator runs on.
        if (!WebPDecodeBGRAInto(bytes.data(), bytes.size(), pixels,
                                static_cast<std::size_t>(stride) * h, stride)) {
            throw std::runtime_error("cannot decode " + path);
        }
        for (int y = 0; y < h; ++y) {
            unsigned char* row = pixels + static_cast<std::size_t>(y) * stride;
            for (int x = 0; x < w * 4; x += 4) {
                const unsigned a = row[x + 3];
                for (int c = 0; c < 3; ++c) {
                    // Multiplies colour by alpha, with 127 added to round to nearest: 200 at alpha
                    // 128 gives (25600 + 127) / 255 = 100. The result cannot exceed alpha, as
                    // cairo requires.
                    row[x + c] = static_cast<unsigned char>((row[x + c] * a + 127) / 255);
                }
            }
        }
        cairo_surface_mark_dirty(out.surface_);
        return out;
    }
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // Checked here as well as in the constructor so that the message can name the path.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        throw std::runtime_error("cannot read " + path);
    }
    return Canvas(s);
}

Canvas::~Canvas() {
    // Both pointers are null in a canvas that has been moved from, which then has nothing to
    // release.
    if (cr_ != nullptr) {
        cairo_destroy(cr_);
    }
    if (surface_ != nullptr) {
        cairo_surface_destroy(surface_);
    }
}

Canvas::Canvas(Canvas&& other) noexcept
    : surface_(other.surface_), cr_(other.cr_), width_(other.width_), height_(other.height_) {
    // Clearing the source leaves one owner; otherwise both destructors would release the same
    // surface and context.
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

void Canvas::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write " + path);
    }
}

void Canvas::writeWebP(const std::string& path, float quality) const {
    cairo_surface_flush(surface_);
    const unsigned char* pixels = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // cairo keeps colour premultiplied by alpha; WebP wants it straight.
    std::vector<std::uint8_t> straight(static_cast<std::size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const unsigned char* row = pixels + static_cast<std::size_t>(y) * stride;
        // The output rows are packed at width * 4 bytes, while the cairo rows are stepped by
        // stride, which may be larger.
        std::uint8_t* out = straight.data() + static_cast<std::size_t>(y) * width_ * 4;
        for (int x = 0; x < width_ * 4; x += 4) {
            const unsigned a = row[x + 3];
            for (int c = 0; c < 3; ++c) {
                // Undoes the multiplication, with a / 2 added for rounding: 100 at alpha 128 gives
                // (25500 + 64) / 128 = 199. Alpha 0 holds no colour and would divide by zero, so
                // it becomes 0. The min keeps a colour byte larger than its alpha from wrapping
                // round.
                const unsigned value = a == 0 ? 0 : (row[x + c] * 255u + a / 2) / a;
                out[x + c] = static_cast<std::uint8_t>(std::min(value, 255u));
            }
            out[x + 3] = static_cast<std::uint8_t>(a);
        }
    }
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
        throw std::runtime_error("cannot set up the WebP encoder for " + path);
    }
    config.quality = quality;
    config.alpha_quality = 100;
    picture.use_argb = 0; // lossy: straight to YUV, as the cwebp tool does
    picture.width = width_;
    picture.height = height_;
    WebPMemoryWriter written;
    WebPMemoryWriterInit(&written);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &written;
    // The import needs the size and use_argb set beforehand, and a failed import skips the
    // encoder. The encoder's output gathers in written through the writer callback.
    const bool encoded = WebPPictureImportBGRA(&picture, straight.data(), width_ * 4) &&
                         WebPEncode(&config, &picture);
    WebPPictureFree(&picture);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (encoded) {
        file.write(reinterpret_cast<const char*>(written.mem),
                   static_cast<std::streamsize>(written.size));
    }
    // The buffer is released only after its bytes have gone to the file, and before the throw
    // below, so both outcomes free it.
    WebPMemoryWriterClear(&written);
    if (!encoded || !file) {
        throw std::runtime_error("cannot write " + path);
    }
}

Canvas Canvas::mirrored() const {
    Canvas out(width_, height_);
    cairo_t* c = out.cr();
    // Together the two transforms send x to width - x: at width 100, x = 30 lands on 70. Without
    // the shift the flipped picture would fall left of the canvas.
    cairo_translate(c, width_, 0);
    cairo_scale(c, -1, 1);
    cairo_set_source_surface(c, surface_, 0, 0);
    cairo_paint(c);
    return out;
}

} // namespace artgen
