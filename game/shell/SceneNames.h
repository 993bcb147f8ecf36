// The names by which scenes are loaded or the active one is tested.
#pragma once

namespace game::scenes {

inline constexpr const char* kFirstScene = "FirstScene";
inline constexpr const char* kChooseCampaignFighter = "ChooseCampaignFighter";
inline constexpr const char* kArcadeScene = "ArcadeScene";
inline constexpr const char* kChooseACharacter = "ChooseACharacter";
inline constexpr const char* kChooseOponent = "ChooseOponent";
inline constexpr const char* kChooseBackground = "ChooseBackground";
inline constexpr const char* kGameScene = "GameScene";
inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kAboutUs = "AboutUs";
inline constexpr const char* kIntroScene = "IntroScene";
inline constexpr const char* kPracticeOptions = "PracticeOptions";

} // namespace game::scenes
