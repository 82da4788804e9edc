/*
 * Keeps the app's link settings in one manager across scenes and opens them in the browser,
 * choosing the store address by platform. Awake removes a duplicate, and Start completes the link
 * prefixes with their ids, so the store and Facebook links are whole only after Start. Update
 * watches the back key, and the quit question it raises is answered through a callback, with
 * quitAlertOpen_ holding off a second question until then.
 */
#include "shell/ConfigManager.h"

#include "engine/Log.h"
#include "engine/Node.h"

namespace shell {

ConfigManager::ConfigManager(const platform::LinkSettings& settings, platform::Browser& browser,
                             platform::NativeAlert& alert, platform::Application& application)
    : APP_NAME(settings.APP_NAME),
      APPSTORE_ID(settings.APPSTORE_ID),
      BUNDLE_ID(settings.BUNDLE_ID),
      APPSTORE_LINK(settings.APPSTORE_LINK),
      PLAYSTORE_LINK(settings.PLAYSTORE_LINK),
      APPSTORE_SHARE_LINK(settings.APPSTORE_SHARE_LINK),
      PLAYSTORE_SHARE_LINK(settings.PLAYSTORE_SHARE_LINK),
      APPSTORE_HOMEPAGE(settings.APPSTORE_HOMEPAGE),
      PLAYSTORE_HOMEPAGE(settings.PLAYSTORE_HOMEPAGE),
      FACEBOOK_ID(settings.FACEBOOK_ID),
      SUPPORT_EMAIL(settings.SUPPORT_EMAIL),
      HELP_LINK(settings.HELP_LINK),
      FACEBOOK_LINK(settings.FACEBOOK_LINK),
      DOCUMENT_A(settings.DOCUMENT_A),
      DOCUMENT_B(settings.DOCUMENT_B),
      browser_(browser),
      alert_(alert),
      application_(application) {}

void ConfigManager::Awake() {
  engine::Node& persistent = game().persistentRoot();
  for (std::size_t i = 0; i < persistent.childCount(); ++i) {
    ConfigManager* earlier = persistent.GetChild(i)->FindBehaviour<ConfigManager>();
    // Finding itself is no duplicate, as this node may already stand under the persistent root.
    if (earlier && earlier != this) {
      game().Destroy(node());
      return;
    }
  }
  if (base::Status kept = game().DontDestroyOnLoad(node()); !kept) {
    engine::LogError("ConfigManager: " + kept.error().message);
  }
}

void ConfigManager::Start() {
  // Appended in place, so this must run only once: a prefix "x/" with id "7" becomes "x/7", and a
  // second run would make it "x/77".
  APPSTORE_LINK += APPSTORE_ID;
  PLAYSTORE_LINK += BUNDLE_ID;
  APPSTORE_SHARE_LINK += APPSTORE_ID;
  PLAYSTORE_SHARE_LINK += BUNDLE_ID;
  FACEBOOK_LINK += FACEBOOK_ID;
}

void ConfigManager::Update() {
  // Read once a frame: a frame without a fixed step would otherwise lose the key.
  if (game().BackKeyDown()) NativeQuitPop();
}

void ConfigManager::OpenLink(std::string_view link) {
  if (base::Status opened = browser_.Open(link); !opened) {
    engine::LogError("ConfigManager: " + opened.error().message);
  }
}

void ConfigManager::RateApp() {
  switch (application_.platform()) {
    case platform::RuntimePlatform::Android:
      OpenLink(PLAYSTORE_LINK);
      break;
    case platform::RuntimePlatform::IPhone:
      OpenLink(APPSTORE_LINK);
      break;
    // Desktop has no store page here, so the call does nothing.
    case platform::RuntimePlatform::Desktop:
      break;
  }
}

void ConfigManager::ShowMoreGames() {
  switch (application_.platform()) {
    case platform::RuntimePlatform::Android:
      OpenLink(PLAYSTORE_HOMEPAGE);
      break;
    case platform::RuntimePlatform::IPhone:
      OpenLink(APPSTORE_HOMEPAGE);
      break;
    case platform::RuntimePlatform::Desktop:
      break;
  }
}

void ConfigManager::OpenFacebookPage() { OpenLink(FACEBOOK_LINK); }
void ConfigManager::OpenHelpPage() { OpenLink(HELP_LINK); }
void ConfigManager::OpenDocumentA() { OpenLink(DOCUMENT_A); }
void ConfigManager::OpenDocumentB() { OpenLink(DOCUMENT_B); }

std::string ConfigManager::EscapeURL(std::string_view text) { return platform::EscapeUrl(text); }

void ConfigManager::ContactUs() {
  const std::string subject = APP_NAME + " [" + application_.version() + "] Support";
  base::Expected<std::string> link = platform::MailLink(SUPPORT_EMAIL, subject, "");
  if (!link) {
    engine::LogError("ConfigManager: " + link.error().message);
    return;
  }
  OpenLink(*link);
}

void ConfigManager::NativeQuitPop() {
  // One question at a time: more back presses while it is open ask nothing new.
  if (quitAlertOpen_) return;
  // Set before Show: if the answer came within that call, setting the flag afterwards would leave
  // it on and block every later question.
  quitAlertOpen_ = true;
  alert_.Show({"종료", "투 그라를 종료할까요?", {"취소", "종료"}},
              [this, alive = std::weak_ptr<int>(alive_)](int buttonIndex) {
                // The weak pointer does not keep the token alive, so it expires with the manager
                // and this is used only while the manager exists.
                if (!alive.expired()) OnQuitChoice(buttonIndex);
              });
}

void ConfigManager::OnQuitChoice(int buttonIndex) {
  // Cleared for either answer, so the next back press can ask again.
  quitAlertOpen_ = false;
  // Answers are numbered as listed in Show: 1 is the second label, which quits; any other index
  // leaves the game running.
  if (buttonIndex == 1) application_.Quit();
}

}  // namespace shell
