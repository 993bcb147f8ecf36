// Writes the generated pictures under the output folder and keeps every stem unique: the game
// finds a picture by its file name alone, whatever subfolder it sits in.
#pragma once

#include "tools/art/Canvas.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

namespace artgen {

/// The WebP quality of the built art: docs/art.md has the sizes, decode times and looks that
/// chose it (text and outlines stay clean; 80 starts to blur small details).
constexpr float kPictureQuality = 85;

class PictureWriter {
  public:
    explicit PictureWriter(std::filesystem::path root);

    /// Writes `canvas` as <root>/<folder>/<stem>.webp (lossy, at kPictureQuality). Throws when
    /// the stem was already written in this run, in whatever folder.
    void write(const Canvas& canvas, const std::string& folder, const std::string& stem);
    /// Deletes pictures (WebP or PNG) under the root that this run did not write (pictures
    /// renamed or dropped from the data, or PNGs of an earlier build), so the folder holds
    /// exactly the current set.
    int removeStale() const;

    size_t count() const { return written_.size(); }
    uint64_t bytes() const { return bytes_; }
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
    std::set<std::string> stems_;
    std::set<std::filesystem::path> written_;
    uint64_t bytes_ = 0;
};

} // namespace artgen
