// `ballotbrawl prefs …`: looks at and changes the stored preferences from the shell.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class Store;
}

/// Runs one prefs command on `store`; returns the process exit code. `in` answers the
/// reset question.
int runPrefsCommand(engine::Store& store, const std::vector<std::string>& args, std::istream& in,
                    std::ostream& out, std::ostream& err);
