// ALSA's library prints a page of configuration errors to stderr when a machine has no sound
// card. While a sound device is being opened, its messages are dropped; SDL's own error, which
// the caller logs as one line, says the same in a sentence.
#pragma once

namespace engine {

class QuietAlsa {
  public:
    /// Silences ALSA's messages if SDL has loaded the library (it is never loaded for this).
    QuietAlsa();
    /// Gives ALSA its own messages back.
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

  private:
    // Where there is no ALSA (the browser) both stay null and nothing reads them.
    [[maybe_unused]] void* library_ = nullptr;
    [[maybe_unused]] void* setHandler_ = nullptr;
};

} // namespace engine
