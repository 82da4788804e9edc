/*
 * Runs the loading scene: compares the game's version with the store page, loads the main scene in
 * the background while filling two bars, and switches scenes once the player asks to start.
 * Control passes through a chain of routines, from the version check to the scene load and then to
 * the wait for the player. The load handle is shared by the last two, and scene activation stays
 * blocked until the final one releases it. Failed requests and disk writes are logged without
 * stopping the chain, but a main scene that cannot be loaded ends it.
 */
#include "flow/LoadingM.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/PlayerPrefsManager.h"
#include "flow/Scenes.h"
#include "online/GPGSManager.h"
#include "platform/Application.h"
#include "platform/HttpClient.h"
#include "platform/KeyValueStore.h"

namespace flow {

namespace {

constexpr std::string_view kIsSignFirst = "isSignFirst";
static_assert(core::SavedKeyIndex(kIsSignFirst) < core::kSavedKeys.size() &&
                  core::kSavedKeys[core::SavedKeyIndex(kIsSignFirst)].type == core::SavedType::Int,
              "the loading scene keeps isSignFirst as a saved int");

// The span's text stops at the next tag; a version is short, so look no further than this.
constexpr std::size_t kVersionWindow = 30;

std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool StorePageOffersVersion(std::string_view page, std::string_view gameVer) {
  // Without this, a blank span on the page would trim to an empty text and match an empty version.
  if (gameVer.empty()) return false;
  const std::string_view marker = LoadingM::kVersionMarker;
  for (std::size_t at = page.find(marker); at != std::string_view::npos;
       at = page.find(marker, at + 1)) {
    const std::string_view after = page.substr(at + marker.size(), kVersionWindow);
    // The tag must open inside the window: a text of 29 characters, blanks included, still fits,
    // while one of 30 is skipped and the search goes on to the next marker.
    const std::size_t end = after.find('<');
    if (end == std::string_view::npos) continue;
    // The whole text, so "1.0.1" is not taken for the "1.0.10" on the page.
    if (Trim(after.substr(0, end)) == gameVer) return true;
  }
  return false;
}

float Lerp(float a, float b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Returns b itself, because a + (b - a) can miss it by a rounding error and LoadAsyncScene
  // compares the fills with exactly 1.0f.
  if (t >= 1.0f) return b;
  return a + (b - a) * t;
}

LoadingM::LoadingM(platform::KeyValueStore& store, platform::HttpClient* http,
                   const platform::Application* application)
    : store_(store), http_(http), application_(application) {}

void LoadingM::Start() {
  // Returning here means no routine starts, so the later steps can use these objects without
  // testing them again.
  if (!loadingBar || !loadingComp || !ClikMe || !SignME || !updatePop) {
    game().log().Error("LoadingM: the loading scene is missing its bars or buttons");
    return;
  }
  loadingBar->fillAmount = 0.0f;
  if (auto* button = ClikMe->GetComponent<engine::Button>()) button->interactable = false;
  if (application_) gameVer = application_->version();
  StartRoutine(PlayStoreVersionCheck());
}

// The version check has already ended when the popup is shown, so this call is what moves the
// scene on.
void LoadingM::UpdatePopClicked() { StartLoading(); }

void LoadingM::TimeToStart() {
  // The mark is stored and the flag set before the flush, so a failed write does not keep the
  // player from starting; RealStart polls the flag.
  WriteIsSignFirst();
  isClickToStart = true;
  if (base::Status flushed = store_.Flush(); !flushed) {
    game().log().Error("StorageSave Fail: " + flushed.error().message);
  }
}

engine::Routine LoadingM::PlayStoreVersionCheck() {
  if (!http_ || gameVer.empty()) {
    game().log().Info("LoadingM: no version check in this build");
    StartLoading();
    co_return;
  }
  using Reply = platform::HttpClient::Reply;
  // Shared with the callback, so the slot stays valid even if the answer arrives after this
  // routine is gone.
  auto reply = std::make_shared<std::optional<Reply>>();
  http_->Get(url, [reply](Reply answer) { *reply = std::move(answer); });
  for (;;) {
    http_->Poll();
    if (reply->has_value()) break;
    co_await engine::NextFrame{};
  }
  const Reply& answer = **reply;
  if (!answer) {
    game().log().Info("연결 에러 " + answer.error().message);
    StartLoading();
    co_return;
  }
  if (StorePageOffersVersion(*answer, gameVer)) {
    game().log().Info("gameVer : " + gameVer);
    game().log().Info("playStoreVersion : " + gameVer);
    StartLoading();
    co_return;
  }
  // Another version on the page, or a page we cannot read: let the player choose.
  updatePop->SetActive(true);
}

void LoadingM::StartLoading() {
  // A second call, such as another click on the popup, must not begin a second load.
  if (loadingStarted_) return;
  loadingStarted_ = true;
  if (updatePop) updatePop->SetActive(false);
  StartRoutine(LoadAsyncScene());
}

bool LoadingM::SignInSettled() {
  return online::GPGSManager::GPGS_Progress() || online::GPGSManager::IsSignInDone();
}

engine::Routine LoadingM::LoadAsyncScene() {
  co_await engine::NextFrame{};
  base::Expected<std::shared_ptr<engine::SceneLoad>> started = game().LoadSceneAsync(kMainScene);
  if (!started) {
    game().log().Error("LoadingM: " + started.error().message);
    co_return;
  }
  load_ = *started;
  // Holds the loaded scene back until RealStart sees the player's start.
  load_->allowSceneActivation = false;
  float c = 0.0f;
  float d = 0.0f;
  while (!load_->isDone()) {
    co_await engine::NextFixedStep{};
    c += 0.01f;
    const float p = load_->progress();
    float bar = loadingBar->fillAmount;
    if (p < 0.9f) {
      // The step c grows by 0.01 each time, so the bar speeds up: from 0 towards 0.5 it goes to
      // 0.005, then to about 0.015. Catching up with p resets c, and the next stretch starts
      // slowly again.
      bar = Lerp(bar, p, c);
      if (bar >= p) c = 0.0f;
      loadingBar->fillAmount = bar;
      continue;
    }
    // The bar is drawn towards 0.7 and waits there until sign-in settles. Once it has, both pulls
    // apply in each step, so the bar reaches exactly 1 only when c gets to 1: down to 0.7, then up
    // to 1.
    bar = Lerp(bar, 0.7f, c);
    if (SignInSettled()) {
      bar = Lerp(bar, 1.0f, c);
      loadingBar->fillAmount = bar;
      if (bar == 1.0f) {
        d += 0.01f;
        loadingComp->fillAmount = Lerp(loadingComp->fillAmount, 1.0f, d);
        if (loadingComp->fillAmount == 1.0f) {
          StartRoutine(RealStart());
          co_return;
        }
      }
      continue;
    }
    loadingBar->fillAmount = bar;
    // With this set, the start does not wait for sign-in or for full bars.
    if (debugBtton) {
      StartRoutine(RealStart());
      co_return;
    }
  }
  if (load_->error()) {
    game().log().Error("LoadingM: the main scene did not load: " + load_->error()->message);
  }
}

engine::Routine LoadingM::RealStart() {
  // Picks what is shown for the first second only; after that the loop shows ClikMe in either case
  // and makes its button usable.
  if (ReadIsSignFirst() != 0) {
    ClikMe->SetActive(true);
  } else {
    SignME->SetActive(true);
  }
  co_await engine::Seconds{1};
  for (;;) {
    if (isClickToStart) {
      load_->allowSceneActivation = true;
      co_return;
    }
    SignME->SetActive(false);
    ClikMe->SetActive(true);
    if (auto* button = ClikMe->GetComponent<engine::Button>()) button->interactable = true;
    co_await engine::NextFixedStep{};
  }
}

std::int32_t LoadingM::ReadIsSignFirst() const { return store_.GetInt(kIsSignFirst, 0); }

void LoadingM::WriteIsSignFirst() { store_.SetInt(kIsSignFirst, 1); }

}  // namespace flow
