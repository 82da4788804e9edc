#include "shell/PopUPObjectLinker.h"

#include "core/UserWallet.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "shell/PopUpObjectManager.h"

namespace shell {
namespace {

base::Error Refused(std::string message) {
  message = "PopUPObjectLinker.BoxClick: " + message;
  engine::LogWarning(message);
  return base::Error{std::move(message)};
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
  engine::Node* managerNode = game().Find(kManagerObject);
  PopUpObjectManager* manager =
      managerNode ? managerNode->GetBehaviour<PopUpObjectManager>() : nullptr;
  if (!manager) return Refused("no \"PopUpObjectManager\" in the scene");
  core::UserWallet* wallet = core::UserWallet::GetInstance();
  if (!wallet) return Refused("no UserWallet in the scene");
  // A new draw would replace the box whose ad is being paid, or the one waiting in the open
  // pop-up: this box stays on the field until that one is settled.
  if (manager->isLuckyBoxAdPending()) return Refused("the last box's ad is still being paid");
  if (wallet->hasUnclaimedBox() && manager->LuckyBoxPopUP && manager->LuckyBoxPopUP->activeSelf()) {
    return Refused("the last box is still waiting in its pop-up");
  }

  if (base::Status drawn = wallet->Get_5_Gold(); !drawn) return drawn;
  opened_ = true;
  popupManager = manager;
  popupManager->ShowLuckyBoxProcess();

  if (onOpened) {
    onOpened();
  } else {
    engine::LogError("PopUPObjectLinker: \"" + node().Path() + "\" cannot leave the field");
  }
  return base::Ok();
}

}  // namespace shell
