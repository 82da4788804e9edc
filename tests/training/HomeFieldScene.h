#pragma once

#include "base/Expected.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Node.h"
#include "platform/AdsKit.h"
#include "shell/PopUpObjectManager.h"
#include "shell/PopUpScene.h"
#include "training/HomeField.h"

namespace training::testing {

// The main scene's managers that the training loop works with, built under canvas as the main
// scene builds them (the pop-ups, the wallet joined to them, the wait overlay), and the home
// field that hands them to the loop. ads may be null.
inline base::Expected<HomeField*> AddHomeField(engine::Node& canvas,
                                               core::PlayerPrefsManager& prefs,
                                               platform::AdsKit* ads = nullptr) {
  base::Expected<shell::PopUpObjectManager*> popUps =
      shell::BuildPopUpObjectManager(canvas, prefs, ads);
  if (!popUps) return popUps.error();
  base::Expected<core::UserWallet*> wallet = core::BuildUserWallet(canvas, prefs, ads, *popUps);
  if (!wallet) return wallet.error();
  if (base::Status linked = shell::LinkWallet(**popUps, **wallet); !linked) return linked.error();
  engine::Node& overlay = canvas.AddChild("IN_APP");
  overlay.SetActive(false);
  (*popUps)->IN_APP = &overlay;
  (*wallet)->IN_APP = &overlay;
  return &canvas.AddChild("HomeField")
              .AddBehaviour<HomeField>(
                  HomeField::Neighbours{&prefs, *wallet, *popUps, nullptr, &overlay});
}

}  // namespace training::testing
