// Writing a whole file with every step checked, so a full disk or a device such as /dev/full
// is reported as a failure instead of leaving an empty or cut file behind a success.
#pragma once

#include <string>

namespace engine {

/// Writes `bytes` to `file` (replacing it). False with `error` naming the file and the reason
/// if opening, writing, flushing or closing fails.
bool writeWholeFile(const std::string& file, const std::string& bytes, std::string& error);

} // namespace engine
