// Waiting routines: a step function resumed at the end of every frame until it reports that
// it is done. The step state is an explicit number rather than a hidden stack, so a test can
// look at where a routine stands.
#pragma once

#include <functional>

namespace engine {

class Routine {
  public:
    /// One resumption; returns true to be resumed again at the next frame end.
    using Body = std::function<bool(Routine&)>;

    explicit Routine(Body body) : body_(std::move(body)) {}

    /// Where the routine stands; the body advances it.
    int step = 0;

    /// Makes the routine sleep: it is next resumed at the first frame end at least
    /// `seconds` of game time from now.
    void waitSeconds(float seconds) { resumeAt_ = now_ + seconds; }
    bool finished() const { return finished_; }
    /// Game time of the current resumption, in seconds.
    double now() const { return now_; }

    /// Resumes the routine if it is due; called by the world at frame end.
    void resume(double now) {
        now_ = now;
        if (finished_ || now < resumeAt_) {
            return;
        }
        finished_ = !body_(*this);
    }
    void cancel() { finished_ = true; }

  private:
    Body body_;
    double now_ = 0.0;
    double resumeAt_ = 0.0;
    bool finished_ = false;
};

} // namespace engine
