#include "shell/PopUPObjectLinker.h"

#include <typeinfo>

#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Report.h"
#include "engine/Scene.h"
#include "shell/PopUpObjectManager.h"

namespace shell {
namespace {

base::Error Refused(std::string_view message) {
  return engine::Refused("PopUPObjectLinker.BoxClick", message);
}

}  // namespace

void PopUPObjectLinker::Awake() {
  engine::Button* button = node().GetComponent<engine::Button>();
  if (!button) {
    engine::LogError("PopUPObjectLinker: the box \"" + node().Path() + "\" has no button");
    return;
  }
  button->onClick.AddListener([this] { (void)BoxClick(); });
}

void PopUPObjectLinker::OnEnable() { opened_ = false; }

base::Status PopUPObjectLinker::BoxClick() {
  // A box lying on the field opens once, however often it is tapped before it goes.
  if (opened_) return Refused("the box is already open");
  // Found once, in the scene the box belongs to.
  if (!popupManager) {
    engine::Scene* scene = node().scene();
    popupManager =
        scene ? static_cast<PopUpObjectManager*>(scene->Instance(typeid(PopUpObjectManager)))
              : nullptr;
  }
  PopUpObjectManager* manager = popupManager;
  if (!manager) return Refused("no \"PopUpObjectManager\" in the scene");
  core::UserWallet* wallet = manager->wallet;
  if (!wallet) return Refused("the pop-ups have no wallet");
  // A new draw would replace the box whose ad is being paid, or the one waiting in the open
  // pop-up: this box stays on the field until that one is settled.
  if (manager->isLuckyBoxAdPending()) return Refused("the last box's ad is still being paid");
  if (wallet->hasUnclaimedBox() && manager->LuckyBoxPopUP && manager->LuckyBoxPopUP->activeSelf()) {
    return Refused("the last box is still waiting in its pop-up");
  }

  if (base::Status drawn = wallet->Get_5_Gold(); !drawn) return drawn;
  opened_ = true;
  manager->ShowLuckyBoxProcess();

  if (onOpened) {
    onOpened();
  } else {
    engine::LogError("PopUPObjectLinker: \"" + node().Path() + "\" cannot leave the field");
  }
  return base::Ok();
}

}  // namespace shell
