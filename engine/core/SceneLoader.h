// Builds object trees from scene and template data files (JSON).
//
// A file with an unknown component or field, a value of the wrong type, or a link to nothing
// fails as a whole with one error that names the file and the path inside it; nothing of it
// is built. Numbers must be finite and within the range the engine can use, keys may not
// repeat, and nesting depth, objects per file and components per object are bounded. The format is
// described in docs/data-format.md.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Assets;
class Object;

/// The most objects one scene or template file may make, copies of templates included. The
/// largest real scene has a few hundred; fighters copied in at run time do not count.
constexpr std::size_t kMaxObjectsPerFile = 10000;
/// The most components one object may carry; the busiest real object has five.
constexpr std::size_t kMaxComponentsPerObject = 64;

struct BuiltScene {
    std::string name;
    std::vector<std::unique_ptr<Object>> roots;
};

class SceneLoader {
  public:
    explicit SceneLoader(Assets& assets) : assets_(assets) {}

    /// Builds the dormant objects of a scene file. False with `error` set on bad data.
    bool loadScene(const std::filesystem::path& file, BuiltScene& out, std::string& error);
    /// The same from text (tests); `label` stands for the file name in errors.
    bool loadSceneText(const std::string& text, const std::string& label, BuiltScene& out,
                       std::string& error);
    /// Builds the dormant tree of a template file, its base templates applied first.
    std::unique_ptr<Object> loadTemplate(const std::filesystem::path& file, std::string& error);

  private:
    Assets& assets_;
};

} // namespace engine
