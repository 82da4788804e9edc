/*
 * Assembles the nodes a mode's area and screen share: bars, the body that gets hit, the camera
 * shaker and texts on plates. The builders attach their nodes to the parent passed in and return
 * the part the caller goes on to change, which need not be the outermost node. Child order and
 * small z steps carry meaning, since other code finds children by index and later layers lie over
 * earlier ones. One function works on finished nodes instead: it refills the character's HP in the
 * save and shows that on a bar and its text.
 */
#include "modes/AreaParts.h"

#include <utility>
#include <vector>

#include "core/DoubleToStringNum.h"
#include "core/PlayerPrefsManager.h"
#include "core/UserWallet.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "shell/CameraShaker.h"
#include "shell/SceneParts.h"
#include "shell/TextPlate.h"
#include "training/HomeField.h"

namespace modes {

namespace {

// Size of the volume that thrown items hit, set on the trigger in AddHitBody.
constexpr float kBodyRadius = 120.0f;
constexpr float kBodyHeight = 480.0f;
// As at home: a short, firm shake.
constexpr float kShakeSeconds = 0.25f;
constexpr float kShakePixels = 14.0f;

}  // namespace

// Frame and fill are siblings under `parent`, the fill 0.1 further in z. Hiding the returned fill
// therefore leaves the frame; to hide the whole bar, hide the parent. The label is a child of the
// fill and goes with it.
engine::Node& AddBar(engine::Node& parent, const std::string& name, std::string fillSprite,
                     std::string textName, engine::Vec3 at, float fill) {
  shell::AddPicture(parent, name + "Frame", "gauge_frame", at);
  engine::Node& bar =
      shell::AddPicture(parent, name, std::move(fillSprite), {at.x, at.y, at.z + 0.1f});
  bar.GetComponent<engine::Image>()->fillAmount = fill;
  if (!textName.empty()) {
    shell::AddTextNode(bar, std::move(textName), "", 28.0f, {0.0f, 0.0f, 0.1f}, {});
  }
  return bar;
}

// The volume is added before anything else, which makes it child 0. Callers append their own
// effects after it, and these are then found as children 1, 2 and so on.
engine::Node& AddHitBody(engine::Node& area, const std::string& name, const std::string& volumeTag,
                         engine::Vec3 at) {
  engine::Node& body = shell::AddPicture(area, name, "chara_idle", at);
  // A fall holds its pose until the body is shown still again.
  (void)body.AddComponent<engine::Animator>().AddClip("Groggy", 1.0, true);
  engine::Node& volume = body.AddChild(volumeTag);
  volume.SetTag(volumeTag);
  auto& trigger = volume.AddComponent<engine::TriggerVolume>();
  trigger.radius = kBodyRadius;
  trigger.height = kBodyHeight;
  // Starts with alpha 0, so the flash is present but invisible until something raises it.
  shell::AddPicture(volume, name + "Flash", "chara_idle_flash", {}, {1.0f, 1.0f},
                    {1.0f, 1.0f, 1.0f, 0.0f});
  return body;
}

shell::CameraShaker& AddAreaShaker(engine::Node& area, engine::Node& camera) {
  auto& shaker = area.AddBehaviour<shell::CameraShaker>(std::vector{&camera});
  (void)shaker.set_shakeDuration(kShakeSeconds);
  (void)shaker.set_shakeAmount(kShakePixels);
  return shaker;
}

// Returns the text, not its holder. Moving or hiding the returned node leaves the plate where it
// is; position and plate belong to the holder, the text's parent.
engine::Node& AddPlatedText(engine::Node& parent, std::string name, std::string text, float size,
                            engine::Vec3 at, engine::Vec2 plate) {
  engine::Node& holder = parent.AddChild(name + "Holder");
  holder.transform.localPosition = at;
  shell::AddTextPlate(holder, name + "Plate", plate, {0.0f, 0.0f, 0.0f});
  return shell::AddTextNode(holder, std::move(name), std::move(text), size, {0.0f, 0.0f, 0.1f},
                            {1.0f, 1.0f, 1.0f, 1.0f});
}

// `field.prefs` must be set. The steps are not undone on failure: if the maximum cannot be turned
// into a number, the HP and the bar are already full and only the text keeps its old content.
base::Status RestoreFullHp(training::HomeField& field, core::DoubleToStringNum& dts,
                           engine::Node* bar, engine::Node* text) {
  core::PlayerPrefsManager& prefs = *field.prefs;
  base::Expected<std::string> maxHp = prefs.Mat_MaxHP();
  if (!maxHp) return maxHp.error();
  prefs.set_Mat_currentHP(*maxHp);
  engine::SetFill(bar, 1.0f);
  base::Expected<double> value = dts.PanByulGi(*maxHp);
  if (!value) return value.error();
  // Without a wallet there are no unit letters, and the stored text of the maximum is shown as it
  // is.
  const std::string shown = field.wallet ? field.wallet->SeetheNatural(*value) : *maxHp;
  engine::SetText(text, shown + "/" + shown);
  return base::Ok();
}

}  // namespace modes
