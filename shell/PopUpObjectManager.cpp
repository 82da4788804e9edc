#include "shell/PopUpObjectManager.h"

#include <string>

#include "engine/Components.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace shell {
namespace {

engine::TextLabel* WarnningLabel(engine::Node* popUp) {
  if (!popUp) return nullptr;
  engine::Node* holder = popUp->FindWithComponent<engine::TextLabel>();
  return holder ? holder->GetComponent<engine::TextLabel>() : nullptr;
}

engine::TextLabel* GoldLabel(engine::Node* message) {
  if (!message) return nullptr;
  engine::Node* first = message->GetChild(0);
  engine::Node* label = first ? first->GetChild(0) : nullptr;
  return label ? label->GetComponent<engine::TextLabel>() : nullptr;
}

}  // namespace

void PopUpObjectManager::Awake() {
  if (WarnningPopUP) WarnningPopUP->SetActive(false);
}

void PopUpObjectManager::ShowWarnnigProcess(std::string_view text) {
  engine::TextLabel* label = WarnningLabel(WarnningPopUP);
  if (!label) {
    // Without its box the message must still reach someone.
    engine::LogError("PopUpObjectManager: no message box for \"" + std::string(text) + "\"");
    return;
  }
  CancelInvoke(kHideWarnning);
  WarnningPopUP->SetActive(true);
  label->text = std::string(text);
  Invoke([this] { HIdeWarnnigProcess(); }, 1.0, std::string(kHideWarnning));
}

void PopUpObjectManager::HIdeWarnnigProcess() {
  if (WarnningPopUP) WarnningPopUP->SetActive(false);
}

void PopUpObjectManager::GettingGoldMessage(double getGold) {
  engine::TextLabel* label = GoldLabel(GettingGoldMessege);
  if (!label) {
    engine::LogError("PopUpObjectManager: no gold message label");
    return;
  }
  CancelInvoke(kHideGold);
  label->text = " + " + dts.fDoubleToStringNumber(getGold);
  GettingGoldMessege->SetActive(true);
  Invoke([this] { HIdeGoldProcess(); }, 1.0, std::string(kHideGold));
}

void PopUpObjectManager::HIdeGoldProcess() {
  if (GettingGoldMessege) GettingGoldMessege->SetActive(false);
}

core::Expected<PopUpObjectManager*> BuildPopUpObjectManager(engine::Node& parent) {
  engine::Node& warnning = parent.AddChild("WarnningPopUP");
  warnning.AddChild("WarnningText").AddComponent<engine::TextLabel>();

  engine::Node& gold = parent.AddChild("GettingGoldMessege");
  gold.AddChild("GettingGoldPanel").AddChild("GettingGoldText").AddComponent<engine::TextLabel>();
  gold.SetActive(false);

  auto& manager = parent.AddChild("PopUpObjectManager").AddBehaviour<PopUpObjectManager>();
  manager.WarnningPopUP = &warnning;
  manager.GettingGoldMessege = &gold;
  return &manager;
}

}  // namespace shell
