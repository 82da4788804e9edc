/*
 * Checks the parts the reward windows are given and builds the pieces they share: pictures, texts,
 * buttons and the framed window. AddWindow stretches one frame picture to the size asked for,
 * works out where its header band ends up, and returns the hidden window node for the caller to
 * fill. The caller's contents become siblings of the frame, so the stretch does not deform them.
 */
#include "progression/RewardWindowKit.h"

#include <utility>
#include <vector>

#include "engine/Node.h"
#include "shell/SceneParts.h"
#include "shell/SoundControls.h"

namespace progression {

// Collects every gap before answering, so one error names them all: without a canvas and a wallet
// it ends in "lack the canvas, the wallet". The null-tolerant parts are not looked at.
base::Status RewardWindowParts::Check(bool keepsTime) const {
  std::vector<std::string> missing;
  if (!canvas) missing.push_back("the canvas");
  if (!prefs) missing.push_back("the save");
  if (!wallet) missing.push_back("the wallet");
  if (!popUps) missing.push_back("the pop-ups");
  if (!IN_APP) missing.push_back("the wait overlay");
  if (keepsTime && !clock) missing.push_back("the clock");
  if (keepsTime && !spin) missing.push_back("the day's clock (Booster_Spin)");
  if (!services) missing.push_back("the services");
  if (missing.empty()) return base::Ok();
  std::string list;
  for (const std::string& part : missing) list += (list.empty() ? "" : ", ") + part;
  return base::Error{"the reward windows lack " + list};
}

namespace kit {
namespace {

// The window art is 640x900 with its header band from 8 to 118 pixels down.
constexpr float kFrameWidth = 640.0f;
constexpr float kFrameHeight = 900.0f;
// The middle of the band, (8 + 118) / 2, in pixels from the top of the unstretched art.
constexpr float kBandCentre = 63.0f;
constexpr float kFrameZ = 1.5f;
constexpr engine::Colour kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};

}  // namespace

engine::Node& AddImage(engine::Node& parent, std::string name, std::string sprite, engine::Vec3 at,
                       float scale) {
  return shell::AddPicture(parent, std::move(name), std::move(sprite), at, {scale, scale});
}

engine::Node& AddText(engine::Node& parent, std::string name, std::string text, float size,
                      engine::Vec3 at, engine::Colour colour, engine::TextAlign align,
                      float maxWidth) {
  return shell::AddTextNode(parent, std::move(name), std::move(text), size, at, colour, align,
                            maxWidth);
}

engine::Node& AddButton(engine::Node& parent, std::string name, std::string caption,
                        std::string sprite, engine::Vec3 at, float scale,
                        std::function<void()> onTap) {
  engine::Node& node = AddImage(parent, std::move(name), std::move(sprite), at, scale);
  // The label sits on the button's own node, so the button's scale shrinks the caption too and no
  // child is added.
  auto& label = node.AddComponent<engine::TextLabel>();
  label.text = std::move(caption);
  label.fontSize = 34.0f;
  label.colour = kInk;
  node.SetTag(std::string(shell::kDefaultButtonTag));
  node.AddComponent<engine::Button>().onClick.AddListener(std::move(onTap));
  return node;
}

Window AddWindow(engine::Node& canvas, std::string name, std::string title, float width,
                 float height, float z, bool closable) {
  engine::Node& window = canvas.AddChild(name);
  window.transform.localPosition.z = z;
  // The backdrop belongs to the window node itself, so hiding that node takes the dimming, the
  // frame and the contents with it.
  auto& backdrop = window.AddComponent<engine::Image>();
  backdrop.sprite = "bg_home";
  backdrop.colour = kBackdrop;
  engine::Node& frame = AddImage(window, name + "Frame", "panel_window", {0.0f, 0.0f, kFrameZ});
  frame.transform.localScale = {width / kFrameWidth, height / kFrameHeight};
  // The band moves with the vertical stretch: for a height of 1180 it is 590 - 63 * 1180 / 900,
  // about 507 above the centre.
  const float bandY = height / 2.0f - kBandCentre * height / kFrameHeight;
  AddText(window, name + "Title", std::move(title), 40.0f, {0.0f, bandY, kContentZ}, kWhite);
  if (!closable) {
    window.SetActive(false);
    return {&window, width, height};
  }
  engine::Node& close = AddImage(window, name + "Close", "icon_close",
                                 {width / 2.0f - 50.0f, bandY, kContentZ}, 0.8f);
  close.SetTag("popup");
  // The listener keeps the node's address, not the local reference; the button is a child of the
  // window it hides.
  engine::Node* target = &window;
  close.AddComponent<engine::Button>().onClick.AddListener([target] { target->SetActive(false); });
  window.SetActive(false);
  return {&window, width, height};
}

}  // namespace kit
}  // namespace progression
