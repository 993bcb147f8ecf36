// Builds object trees from scene and template data files (JSON).
//
// A file with an unknown component or field, a value of the wrong type, or a link to nothing
// fails as a whole with one error that names the file and the path inside it; nothing of it
// is built. The format is described in docs/data-format.md.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Assets;
class Object;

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
