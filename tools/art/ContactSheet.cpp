/*
 * Collects the WebP and PNG files below a folder, lays them out in a grid and writes the result as
 * one PNG. Each picture is loaded, drawn and released before the next, so only one source is held
 * at a time.
 */
#include "tools/art/ContactSheet.h"

#include "tools/art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace artgen {

namespace fs = std::filesystem;

int writeContactSheet(const fs::path& artDir, const fs::path& sheet, const std::string& filter,
                      int cell) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(artDir)) {
        const auto extension = e.path().extension();
        // The filter is a case-sensitive substring of the file name without its extension; folder
        // names do not count. An empty filter matches every picture.
        if (e.is_regular_file() && (extension == ".webp" || extension == ".png") &&
            e.path().stem().string().find(filter) != std::string::npos) {
            files.push_back(e.path());
        }
    }
    if (files.empty()) {
        throw std::runtime_error("no pictures match '" + filter + "'");
    }
    // Directory iteration has no fixed order, so sorting keeps the layout repeatable.
    std::sort(files.begin(), files.end());
    const int n = static_cast<int>(files.size());
    // Gives more columns than rows for larger sets: 10 files make ceil(sqrt(16)) = 4 columns, and
    // the rounded-up division then gives 3 rows.
    const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * 1.6))));
    const int rows = (n + cols - 1) / cols;
    const int label = 16;
    Canvas out(cols * cell, rows * (cell + label));
    cairo_t* cr = out.cr();
    cairo_set_source_rgb(cr, 0.55, 0.58, 0.62);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    for (int i = 0; i < n; ++i) {
        const Canvas pic = Canvas::fromFile(files[i].string());
        const double x = (i % cols) * cell;
        const double y = (i / cols) * (cell + label);
        // Shrinks to fit with 3 pixels spare on each side but never enlarges: in a 128 cell, a
        // 256-pixel square scales by 122 / 256, about 0.48.
        const double s =
            std::min(1.0, std::min((cell - 6.0) / pic.width(), (cell - 6.0) / pic.height()));
        cairo_save(cr);
        cairo_translate(cr, x + (cell - pic.width() * s) / 2.0,
                        y + (cell - pic.height() * s) / 2.0);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, pic.surface(), 0, 0);
        cairo_paint(cr);
        // Drops the picture's shift and scale, so the label is placed in sheet coordinates and
        // keeps its font size.
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.05, 0.05, 0.1);
        cairo_move_to(cr, x + 4, y + cell + 12);
        cairo_show_text(cr, files[i].stem().string().c_str());
    }
    out.writePng(sheet.string());
    return n;
}

} // namespace artgen
