#pragma once

#include <string>
#include <vector>

namespace bb::audio {

/// One speech job: the full argument vector for the speech program and the file it writes.
struct SpeechJob {
    std::vector<std::string> args;
    std::string output;
};

/// Runs the speech program directly (no shell: the spoken text is one argument and cannot be
/// misread as a command), several jobs at a time since each is a separate short process.
class EspeakRunner {
  public:
    /// `program` is the path to espeak-ng; `parallel` is how many may run at once.
    EspeakRunner(std::string program, int parallel);

    /// Runs every job; each writes to "<output>.part" and is renamed once it succeeded, so an
    /// interrupted build never leaves a half-written clip behind. Throws on the first failure.
    void run(const std::vector<SpeechJob>& jobs) const;

  private:
    std::string program_;
    int parallel_;
};

} // namespace bb::audio
