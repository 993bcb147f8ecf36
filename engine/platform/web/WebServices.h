// The browser's side of the platform services. Each one hands its request to the page's
// script (web/shell.js), which owns everything the browser does outside the canvas.
#pragma once

#include "engine/services/AppControl.h"
#include "engine/services/NumberFormat.h"
#include "engine/services/ReplayLinks.h"
#include "engine/services/UrlOpener.h"
#include "engine/services/Vibration.h"
#include "engine/services/VideoPlayer.h"

#include <string>

namespace engine {

/// navigator.vibrate where the browser has it; elsewhere nothing happens.
class WebVibration : public Vibration {
  public:
    void vibrate() override;
};

/// Outside addresses open in a new tab, so the game keeps its own.
class WebUrlOpener : public UrlOpener {
  public:
    void open(const std::string& url) override;
};

/// The film plays in the page's own <video> element over the canvas. The call returns at once;
/// the platform holds the game's frames until the page says the film is over, which keeps the
/// meaning of "the game is held meanwhile" without blocking the browser.
class WebVideoPlayer : public VideoPlayer {
  public:
    bool play(const std::string& file) override;
    /// True while the page shows the film.
    static bool playing();
};

/// A page cannot close its tab: the game hides its exit control, and a quit that arrives all
/// the same only ends the frames.
class WebAppControl : public AppControl {
  public:
    void quit() override;
    bool canQuit() const override { return false; }
};

/// The decimal separator of the browser's language (navigator.language), read once.
class WebNumberFormat : public NumberFormat {
  public:
    WebNumberFormat();
    char decimalSeparator() const override { return separator_; }

  private:
    char separator_ = '.';
};

/// A replay shared as a link of the page's address with the replay in its fragment
/// ("#replay=" and its bytes in base64url), copied to the clipboard and shown in the address
/// bar; the page plays the replay of a link it is opened with.
class WebReplayLinks : public ReplayLinks {
  public:
    bool share(const std::string& bytes, std::string& message) override;
    void tell(const std::string& message) override;
    void filesWritten() override;
};

/// Asks the page to copy the store's files to IndexedDB after a commit. Several commits in one
/// frame make one copy.
void requestStoreSync();

/// Tells the page which scene runs now (after its first frame): the page waits for the menu
/// before it starts work of its own that would slow the first download.
void sceneStarted(const std::string& scene);

/// Tells the page how a scene load held for its files stands (waiting, the fraction arrived,
/// whether a progress bar of the game's showed it this frame).
void reportSceneWait(bool waiting, float fraction, bool shownInGame);

} // namespace engine
