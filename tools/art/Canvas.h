// An ARGB32 cairo surface with its drawing context, owned together.
#pragma once

#include <cairo.h>
#include <string>

namespace artgen {

class Canvas {
  public:
    /// A transparent canvas of the given size in pixels.
    Canvas(int width, int height);
    /// Loads a picture written earlier, WebP or PNG (contact sheet); throws when it cannot be
    /// read.
    static Canvas fromFile(const std::string& path);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&&) = delete;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// Writes the canvas as PNG. cairo un-premultiplies the alpha itself, so soft edges keep
    /// their true colour. Throws when the file cannot be written.
    void writePng(const std::string& path) const;
    /// Writes the canvas as lossy WebP at `quality` (0-100) with lossless transparency, so
    /// the cut-out edges of fighters and buttons stay exactly as drawn. Throws when it cannot
    /// be encoded or written.
    void writeWebP(const std::string& path, float quality) const;
    /// Mirror image left to right (the reversed held weapon).
    Canvas mirrored() const;

  private:
    explicit Canvas(cairo_surface_t* adopted);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace artgen
