#pragma once

#include <functional>
#include <string>

#include "base/Expected.h"
#include "engine/Components.h"

namespace core {
class GameClock;
class PlayerPrefsManager;
class UserWallet;
}  // namespace core
namespace engine {
class Node;
}
namespace platform {
class AdsKit;
struct Services;
}  // namespace platform
namespace shell {
class AudioManager;
class PopUpObjectManager;
class RedDotManager;
}  // namespace shell
namespace training {
class Booster_Spin;
}

namespace progression {

// The main scene's managers the reward windows work with (the missions, the offline earnings,
// the daily board and the roulette), built before them.
struct RewardWindowParts {
  engine::Node* canvas = nullptr;  // the interface layer on the camera
  core::PlayerPrefsManager* prefs = nullptr;
  core::UserWallet* wallet = nullptr;
  shell::PopUpObjectManager* popUps = nullptr;   // also the message box
  engine::Node* IN_APP = nullptr;                // the wait overlay while an ad runs
  shell::RedDotManager* dots = nullptr;          // may be null: no red dots
  shell::AudioManager* audio = nullptr;          // may be null: silent buttons
  platform::AdsKit* ads = nullptr;               // may be null: no ad is ever ready
  core::GameClock* clock = nullptr;              // the offline earnings' clock
  training::Booster_Spin* spin = nullptr;        // the roulette's cool-down
  const platform::Services* services = nullptr;  // where the weapons' pictures are

  // Names what the windows need and lack (the dots, the sound and the ads may be missing; the
  // clocks are needed only by the windows that keep time).
  base::Status Check(bool keepsTime) const;
};

// Building blocks the reward windows share. Sizes are design pixels at scale 1.
namespace kit {

inline constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};
inline constexpr engine::Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Colour kAmountInk{0.68f, 0.33f, 0.05f, 1.0f};
inline constexpr engine::Colour kGoldInk{1.0f, 0.85f, 0.3f, 1.0f};
// The grey lets a button's prize show through: a claim not yet open still says what it pays.
inline constexpr engine::Colour kGreyCover{1.0f, 1.0f, 1.0f, 0.75f};
inline constexpr engine::Colour kLockCover{0.15f, 0.12f, 0.18f, 0.94f};

// Windows lie under the pop-ups (z 50), so a prize pop-up opens over them.
inline constexpr float kWindowZ = 45.0f;
inline constexpr float kPopUpZ = 50.0f;

engine::Node& AddImage(engine::Node& parent, std::string name, std::string sprite,
                       engine::Vec3 at = {}, float scale = 1.0f);
engine::Node& AddText(engine::Node& parent, std::string name, std::string text, float size,
                      engine::Vec3 at, engine::Colour colour = kInk,
                      engine::TextAlign align = engine::TextAlign::Center, float maxWidth = 0.0f);
// A button of a 320x112 sprite with its caption; a tap calls onTap. Tagged for its sound.
engine::Node& AddButton(engine::Node& parent, std::string name, std::string caption,
                        std::string sprite, engine::Vec3 at, float scale,
                        std::function<void()> onTap);

// A hidden window over the dimmed screen: the frame (width x height) with its title in the
// header band and, when closable, a close button on the band's right ("<name>Close"), which
// hides the window. Its contents go at z 2 and around the screen's centre.
struct Window {
  engine::Node* node = nullptr;
  float width = 0.0f;
  float height = 0.0f;
  float Top() const { return height / 2.0f; }
};
Window AddWindow(engine::Node& canvas, std::string name, std::string title, float width,
                 float height, float z = kWindowZ, bool closable = true);
inline constexpr float kContentZ = 2.0f;

}  // namespace kit
}  // namespace progression
