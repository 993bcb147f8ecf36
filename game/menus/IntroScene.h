// The intro screen: a picture, intro music and one button that opens the campaign map. Its
// music keeper survives the change of scene, so the intro music carries on over the campaign
// map until the player reaches the main menu or a fight. Campaign fighter 14 gets the
// alternate picture and the alternate music. A second button leads to the main menu.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Link.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace engine {
class Store;
class AudioSource;
class Image;
struct AudioClip;
struct Sprite;
} // namespace engine

namespace game {

class IntroScene : public engine::Component {
  public:
    /// The kept intro screen component; empty at first and once its object has gone.
    static engine::Link<IntroScene> instance;

    const engine::AudioClip* menu = nullptr;           ///< the intro music
    const engine::AudioClip* northKoreaSong = nullptr; ///< the alternate music, for fighter 14
    engine::Link<engine::Image> image;                 ///< the intro picture
    /// Entry 0: the intro picture; entry 1: the alternate one, for fighter 14.
    std::vector<const engine::Sprite*> images;

    /// Keeps its object alive across loads, becomes the kept one (or drops a newcomer) and
    /// starts the music the sound setting allows.
    void awake() override;
    /// Puts the picture for the campaign fighter on `image`.
    void start() override;
    /// Ends the keeper once the main menu or a fight is active; follows the sound setting.
    void update() override;

    /// Marks a campaign as under way and opens the campaign map with the music playing on.
    void IntroButton();
    /// The launch screen's second way on, for a returning player: the main menu.
    void MenuBtn();
    /// Stops the intro music now and removes the keeper at the end of the frame, for a screen
    /// that starts music of its own.
    void endMusic();

    static void reflect(engine::TypeBuilder<IntroScene> t);

    /// Whether the stored campaign fighter is the one with the alternate picture and music.
    static bool alternateFor(const engine::Store& store);
    /// Whether the plain intro music plays rather than the alternate: always while nothing
    /// about the sound is stored yet (a first start), else unless the fighter has its own.
    static bool plainMusicFor(const engine::Store& store);

  private:
    bool alternate() const;
    const engine::AudioClip* chosenClip() const;
    engine::AudioSource* audio() const;

    /// A sound setting outside "ON"/"OFF" is reported once per keeper, not every frame.
    bool oddSettingLogged_ = false;
};

} // namespace game
