/*
 * Draws a test ad, a test purchase dialog and a banner strip from the state of the sandbox kits.
 * InstallSandboxKitPanels creates the three as hidden children of one root and hands them to a
 * SandboxKitPanels behaviour. Its Update then reads the kits again each time it runs and sets
 * visibility, texts and position from what they report. Control flows the other way through the
 * buttons, which call the ads kit and leave the panels alone, so a panel closes once Update sees
 * that the kit has nothing more to show.
 */
#include "shell/SandboxKitPanels.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/NodeEdits.h"
#include "engine/Scene.h"
#include "platform/LocalMobileKit.h"
#include "platform/SandboxAdsKit.h"
#include "shell/SceneParts.h"

namespace shell {
namespace {

constexpr float kScreenTop = 640.0f;
// The strip is the 1280-high plain sprite scaled by 100 / 1280, about 0.078, so its label is
// scaled by 12.8 to keep its height.
constexpr float kBannerHeight = 100.0f;
constexpr float kPlainHeight = 1280.0f;  // the plain sprite, tinted for covers and strips
// An opaque 720x1280 picture: tinted black it is a plain cover.
constexpr const char* kPlainSprite = "bg_home";
constexpr engine::Colour kInk{0.227f, 0.149f, 0.204f, 1.0f};
constexpr engine::Colour kLight{1.0f, 0.97f, 0.9f, 1.0f};
constexpr float kDialogWidth = 560.0f;
constexpr float kDialogHeight = 600.0f;

engine::TextLabel& AddText(engine::Node& parent, std::string name, std::string text, float size,
                           engine::Vec3 at, engine::Colour colour) {
  return *AddTextNode(parent, std::move(name), std::move(text), size, at, colour,
                      engine::TextAlign::Center, 520.0f)
              .GetComponent<engine::TextLabel>();
}

void AddButton(engine::Node& parent, std::string name, const char* sprite, std::string caption,
               engine::Vec3 at, std::function<void()> onClick) {
  AddCaptionedButton(parent, std::move(name), {sprite, 0.75f, 28.0f, 290.0f, kInk},
                     std::move(caption), at, std::move(onClick));
}

// The first camera of the active scene, as the layout finds it.
engine::Node* FindCamera(engine::Node& node) {
  // An inactive node hides its whole subtree from the search; otherwise the node itself comes
  // before its children, in order.
  if (!node.activeSelf()) return nullptr;
  if (node.HasComponent<engine::Camera>()) return &node;
  for (std::size_t i = 0; i < node.childCount(); ++i) {
    if (engine::Node* found = FindCamera(*node.GetChild(i))) return found;
  }
  return nullptr;
}

}  // namespace

void SandboxKitPanels::FollowCamera() {
  engine::Scene* scene = game().activeScene();
  engine::Node* camera = scene ? FindCamera(scene->root()) : nullptr;
  // Without a scene or an active camera the panels are centred on the origin.
  const engine::Vec3 at = camera ? camera->WorldPosition() : engine::Vec3{};
  node().transform.localPosition = {at.x, at.y, kZ};
}

void SandboxKitPanels::Update() {
  const auto ad = ads_.adOnScreen();
  const auto purchase = ads_.purchaseOnScreen();
  const auto* banner = mobileKit_ ? &mobileKit_->banner() : nullptr;
  const bool bannerShown = banner && banner->has_value();
  engine::SetShown(adPanel, ad.has_value());
  // An ad takes precedence: when both are pending, the purchase dialog waits until the ad is gone.
  engine::SetShown(purchasePanel, purchase.has_value() && !ad.has_value());
  engine::SetShown(bannerStrip, bannerShown);
  if (!ad && !purchase && !bannerShown) return;
  FollowCamera();
  if (ad) {
    // Rounded up from microseconds: 4,200,000 left reads as 5, and 0 appears only when no time is
    // left.
    const auto seconds =
        static_cast<long long>(std::ceil(static_cast<double>(ad->left.count()) / 1e6));
    engine::SetText(adCountdown, "보상까지 " + std::to_string(seconds) + "초");
  }
  if (purchase) {
    engine::SetText(purchaseTitle, purchase->title);
    engine::SetText(purchasePrice, purchase->price);
  }
  if (bannerShown && bannerStrip) {
    const bool top = (*banner)->position == platform::MobileKit::BannerPosition::Top;
    // The centre sits half a banner inside the edge: 640 - 50 gives 590 at the top and -590 at the
    // bottom.
    bannerStrip->transform.localPosition.y =
        (top ? 1.0f : -1.0f) * (kScreenTop - kBannerHeight / 2.0f);
  }
}

SandboxKitPanels& InstallSandboxKitPanels(engine::Game& game, platform::SandboxAdsKit& ads,
                                          const platform::LocalMobileKit* mobileKit) {
  // Hung under the persistent root rather than a scene, which is why FollowCamera looks up the
  // active scene's camera on each call.
  engine::Node& root = game.persistentRoot().AddChild("SandboxKit");
  root.transform.localPosition.z = SandboxKitPanels::kZ;
  // The button callbacks keep this pointer, so the kit must outlive the panels.
  platform::SandboxAdsKit* kit = &ads;

  // Under the panels: the strip is the lowest, the dialog over it, the ad over everything.
  engine::Node& banner =
      AddPicture(root, "SandboxBanner", kPlainSprite, {0.0f, 0.0f, 0.0f},
                 {1.0f, kBannerHeight / kPlainHeight}, {0.0f, 0.0f, 0.0f, 0.85f});
  AddText(banner, "SandboxBannerText", "광고 배너 (샌드박스)", 28.0f, {0.0f, 0.0f, 0.1f}, kLight)
      .maxWidth = 0.0f;
  // The strip's own scale would squash its text.
  banner.Find("SandboxBannerText")->transform.localScale = {1.0f, kPlainHeight / kBannerHeight};
  banner.SetActive(false);

  engine::Node& purchase = AddPicture(root, "SandboxPurchase", kPlainSprite, {0.0f, 0.0f, 1.0f},
                                      {1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.6f});
  AddPicture(purchase, "SandboxPurchaseFrame", "panel_window", {0.0f, 0.0f, 0.1f},
             {kDialogWidth / 640.0f, kDialogHeight / 900.0f});
  // The frame is drawn at 600 / 900 of its height, so 63 in the picture becomes 42 here and bandY
  // is 300 - 42 = 258.
  const float bandY = kDialogHeight / 2.0f - 63.0f * kDialogHeight / 900.0f;
  AddText(purchase, "SandboxPurchaseHeading", "결제 (샌드박스)", 34.0f, {0.0f, bandY, 0.2f}, kInk);
  engine::TextLabel& title =
      AddText(purchase, "SandboxPurchaseTitle", {}, 36.0f, {0.0f, 110.0f, 0.2f}, kInk);
  engine::TextLabel& price = AddText(purchase, "SandboxPurchasePrice", {}, 44.0f,
                                     {0.0f, 40.0f, 0.2f}, {0.68f, 0.33f, 0.05f, 1.0f});
  AddText(purchase, "SandboxPurchaseNote", "실제로 돈이 나가지 않는 시험 결제입니다.", 22.0f,
          {0.0f, -30.0f, 0.2f}, kInk);
  AddButton(purchase, "SandboxPurchasePayBtn", "btn_green_normal", "결제 완료",
            {-120.0f, -170.0f, 0.2f}, [kit] { kit->CompleteShownPurchase(); });
  AddButton(purchase, "SandboxPurchaseFailBtn", "btn_blue_normal", "결제 실패",
            {120.0f, -170.0f, 0.2f}, [kit] { kit->FailShownPurchase(); });
  purchase.SetActive(false);

  engine::Node& ad = AddPicture(root, "SandboxAd", kPlainSprite, {0.0f, 0.0f, 2.0f}, {1.0f, 1.0f},
                                {0.0f, 0.0f, 0.0f, 1.0f});
  AddText(ad, "SandboxAdHeading", "광고 (샌드박스)", 34.0f, {0.0f, kScreenTop - 90.0f, 0.1f},
          kLight);
  AddPicture(ad, "SandboxAdPicture", "sandbox_ad", {0.0f, 80.0f, 0.1f});
  engine::TextLabel& countdown =
      AddText(ad, "SandboxAdCountdown", {}, 40.0f, {0.0f, -220.0f, 0.1f}, kLight);
  AddButton(ad, "SandboxAdSkipBtn", "btn_blue_normal", "건너뛰기 (보상 없음)",
            {0.0f, -420.0f, 0.1f}, [kit] { kit->SkipShowingAd(); });
  ad.SetActive(false);

  // The behaviour sits on root, which stays active here, so Update can bring back panels it has
  // hidden. mobileKit may be null; the banner then stays hidden.
  auto& panels = root.AddBehaviour<SandboxKitPanels>(ads, mobileKit);
  panels.bannerStrip = &banner;
  panels.purchasePanel = &purchase;
  panels.purchaseTitle = &title;
  panels.purchasePrice = &price;
  panels.adPanel = &ad;
  panels.adCountdown = &countdown;
  return panels;
}

}  // namespace shell
