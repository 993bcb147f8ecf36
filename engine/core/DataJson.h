// Reading the game's data files (JSON: scenes, templates, animations, voice lines, catalogues).
// Data is edited by hand and may be damaged, so every reader goes through these checks before
// a value reaches the engine: a file that nests too deep, repeats a key in one object, or holds
// a number the engine cannot use fails with the JSON path of the fault, and never ends the
// process another way.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

/// The deepest nesting of objects and lists a data file may have. The loaders walk the tree
/// recursively; the deepest real file nests about 12 levels, so this leaves ample room while
/// keeping the walk far from the stack's end.
constexpr int kMaxDataDepth = 64;

/// The largest magnitude of a decimal number read from data. Positions, sizes, masses, times
/// and speeds in the game stay far below it; beyond it, sums in the physics world and the
/// drawer would overflow a float.
constexpr double kMaxDataNumber = 1.0e6;

/// The memory a data file's text and its parsed tree may take together. A parsed tree costs
/// several times its text (a list of one-digit numbers about sixteen times), so a file within
/// its size limit could still take many megabytes once read; the largest real file, a scene,
/// takes about 0.5 MB with its text. Matches the size limit of the JSON kinds (FileRead.h).
constexpr std::size_t kMaxDataTreeBytes = std::size_t{1} << 20;

/// What the parsed tree of a JSON text will take in memory, counted event by event while the
/// text is walked (nlohmann's containers on a 64-bit build, with the allocator's own words and
/// a list's spare capacity): an upper estimate, so that a text is refused before its tree is
/// built rather than after.
class JsonTreeCost {
  public:
    /// Each returns false once the total passes `budget`.
    explicit JsonTreeCost(std::size_t budget) : budget_(budget) {}
    bool value(bool inList) { return add(inList ? 32 : 16); }
    bool string(bool inList, std::size_t length) { return value(inList) && add(64 + length); }
    bool container(bool inList) { return value(inList) && add(64); }
    bool key(std::size_t length) { return add(96 + length); }
    std::size_t bytes() const { return bytes_; }

  private:
    bool add(std::size_t n) {
        bytes_ += n;
        return bytes_ <= budget_;
    }
    std::size_t budget_;
    std::size_t bytes_ = 0;
};

/// Parses a data file's text (comments allowed) into `out`. False, with `where` set to the JSON
/// path of the fault ("/objects/3/name") and `what` to the reason, if the text is not valid
/// JSON, nests deeper than kMaxDataDepth, repeats a key inside one object (the second copy
/// would silently win, hiding an editing mistake) or would take more than kMaxDataTreeBytes
/// with its tree.
bool parseDataJson(const std::string& text, nlohmann::json& out, std::string& where,
                   std::string& what);

/// Reads a decimal number field: a JSON number, finite, within ±kMaxDataNumber. False with
/// `why` set otherwise.
bool readDataFloat(const nlohmann::json& v, float& out, std::string& why);

/// Reads a whole number field: a JSON integer within the range of `int`. False with `why` set
/// otherwise.
bool readDataInt(const nlohmann::json& v, int& out, std::string& why);

} // namespace engine
