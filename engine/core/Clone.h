// Deep copies of object trees through reflection: every registered field is copied, and links
// that point inside the copied tree are moved to the matching copies.
#pragma once

#include <memory>

namespace engine {

class Object;

/// A dormant copy of `original` and its children (not in any world; no creation steps run).
std::unique_ptr<Object> cloneTree(const Object& original);

} // namespace engine
