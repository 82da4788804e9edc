#pragma once

#include "base/Expected.h"

namespace engine {
class Node;
}
namespace shell {
class AudioManager;
}

namespace core {
class PlayerPrefsManager;
class UserWallet;
}  // namespace core
namespace shell {
class PopUpObjectManager;
}

namespace flow {

class TutorialManager;

// Builds the first-start story under the interface layer `canvas`, after the pop-ups:
// - the story screen "StoryScreen" (hidden) over the home screen and under the pop-ups, its
//   story object "Tutorial" carrying the TutorialManager and the layer the pages fade with:
//   the tap area "TutorialTapArea", the skip button "TutoSkipBtn" and three pages
//   "StoryPage0" ... "StoryPage2" of four panels each, "HeroCut0" ... "HeroCut11", with their
//   narration boxes "HeroChatBox0" ... (hidden) and labels "HeroChatText0" ...;
// - the cover "FakeLoading" (hidden) over everything but the messages;
// - the skip question's confirm button "RealSkipBtn" and the gift's text in the pop-up
//   manager's "TutorialSkip" and "TutorialComp".
// The story pays its gift through the save and the wallet and asks its question through the
// pop-ups; audio may be null (a build without sound). An error names what is missing.
struct StoryNeighbours {
  core::PlayerPrefsManager& prefs;
  shell::PopUpObjectManager* popUps = nullptr;
  core::UserWallet* wallet = nullptr;
  shell::AudioManager* audio = nullptr;
};
base::Expected<TutorialManager*> BuildTutorialScene(engine::Node& canvas,
                                                    const StoryNeighbours& neighbours);

}  // namespace flow
