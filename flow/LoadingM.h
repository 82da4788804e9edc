#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace platform {
class Application;
class HttpClient;
class KeyValueStore;
}  // namespace platform

namespace flow {

// The loading screen: checks the store page for a newer version, loads the main scene in
// the background behind the bars, waits for the sign-in and lets the player in with a tap.
class LoadingM : public engine::Behaviour {
 public:
  // The store page shows each fact of the app (the version among them) in such a span.
  static constexpr std::string_view kVersionMarker = "<span class=\"htlgb\">";

  // The store must outlive the scene; the client and the application may be null (no
  // version check then).
  LoadingM(platform::KeyValueStore& store, platform::HttpClient* http,
           const platform::Application* application);

  bool debugBtton = false;
  engine::Image* loadingBar = nullptr;
  engine::Image* loadingComp = nullptr;
  bool isClickToStart = false;
  engine::Node* updatePop = nullptr;
  std::string gameVer;
  std::string url;
  engine::Node* ClikMe = nullptr;
  engine::Node* SignME = nullptr;

  void Start() override;
  // The update pop-up's button: go on without updating.
  void UpdatePopClicked();
  // The start button.
  void TimeToStart();

  // The background load of the main scene; null until it started.
  const std::shared_ptr<engine::SceneLoad>& sceneLoad() const { return load_; }

 private:
  engine::Routine PlayStoreVersionCheck();
  engine::Routine LoadAsyncScene();
  engine::Routine RealStart();
  void StartLoading();
  // Signed in, or the sign-in has ended with the player as a guest.
  static bool SignInSettled();

  // The one place where the loading scene touches the save ("isSignFirst").
  std::int32_t ReadIsSignFirst() const;
  void WriteIsSignFirst();

  platform::KeyValueStore& store_;
  platform::HttpClient* http_;
  const platform::Application* application_;
  std::shared_ptr<engine::SceneLoad> load_;
  bool loadingStarted_ = false;
};

// True when one of the page's version spans holds exactly this version as its text. An
// empty version is never on the page.
bool StorePageOffersVersion(std::string_view page, std::string_view gameVer);

// a + (b - a) × t with t clamped to 0 … 1; exactly b once t reaches 1.
float Lerp(float a, float b, float t);

}  // namespace flow
