/*
 * Writes pictures below one root and remembers their paths, so that removeStale() can delete the
 * leftovers. Call it after the last write(), since any .webp or .png not written by this object
 * goes.
 */
#include "tools/art/PictureWriter.h"

#include <stdexcept>
#include <vector>

namespace artgen {

namespace fs = std::filesystem;

PictureWriter::PictureWriter(fs::path root) : root_(std::move(root)) {
    fs::create_directories(root_);
}

void PictureWriter::write(const Canvas& canvas, const std::string& folder,
                          const std::string& stem) {
    // Names must be unique across all folders, not just within one.
    if (!stems_.insert(stem).second) {
        throw std::runtime_error("picture name '" + stem + "' is used twice");
    }
    const fs::path dir = root_ / folder;
    fs::create_directories(dir);
    const fs::path file = dir / (stem + ".webp");
    canvas.writeWebP(file.string(), kPictureQuality);
    bytes_ += fs::file_size(file);
    // Stored in canonical form so that it matches the paths compared in removeStale().
    written_.insert(fs::weakly_canonical(file));
}

int PictureWriter::removeStale() const {
    // Files are collected first, so that nothing is deleted while the directory walk is running.
    std::vector<fs::path> stale;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        const fs::path extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".webp" || extension == ".png") &&
            written_.count(fs::weakly_canonical(entry.path())) == 0) {
            stale.push_back(entry.path());
        }
    }
    for (const auto& p : stale) {
        fs::remove(p);
    }
    return static_cast<int>(stale.size());
}

} // namespace artgen
