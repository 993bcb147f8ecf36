// Reads controller files (animations/<name>.json, format in docs/animation.md).
#pragma once

#include "engine/animation/AnimatorController.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class ControllerParser {
  public:
    /// Reads a controller file. Null on bad data, with `error` naming the file, the JSON path
    /// inside it and what is wrong.
    static std::unique_ptr<AnimatorController>
    parseFile(const std::filesystem::path& file, const std::string& name, std::string& error);
    /// The same from text; `label` stands for the file in the error.
    static std::unique_ptr<AnimatorController> parseText(const std::string& text,
                                                         const std::string& name,
                                                         const std::string& label,
                                                         std::string& error);
};

} // namespace engine
