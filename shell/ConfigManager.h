#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/SceneSingleton.h"
#include "platform/Application.h"
#include "platform/Browser.h"
#include "platform/Links.h"
#include "platform/NativeAlert.h"

namespace shell {

// Holds the store, support and document links, opens them, and asks before the back key
// quits the game. One manager lives through all scenes: a later one removes itself.
class ConfigManager : public engine::SceneSingleton<ConfigManager> {
 public:
  // The references must outlive the manager.
  ConfigManager(const platform::LinkSettings& settings, platform::Browser& browser,
                platform::NativeAlert& alert, platform::Application& application);

  static ConfigManager* Instance() { return GetInstance(); }

  void Awake() override;
  void Start() override;
  void Update() override;

  void RateApp();
  void ShowMoreGames();
  void OpenFacebookPage();
  void OpenHelpPage();
  void OpenDocumentA();
  void OpenDocumentB();
  void ContactUs();
  static std::string EscapeURL(std::string_view text);
  void NativeQuitPop();

  std::string APP_NAME;
  std::string APPSTORE_ID;
  std::string BUNDLE_ID;
  std::string APPSTORE_LINK;
  std::string PLAYSTORE_LINK;
  std::string APPSTORE_SHARE_LINK;
  std::string PLAYSTORE_SHARE_LINK;
  std::string APPSTORE_HOMEPAGE;
  std::string PLAYSTORE_HOMEPAGE;
  std::string FACEBOOK_ID;
  std::string SUPPORT_EMAIL;
  std::string HELP_LINK;
  std::string FACEBOOK_LINK;
  std::string DOCUMENT_A;
  std::string DOCUMENT_B;

 private:
  void OpenLink(std::string_view link);
  void OnQuitChoice(int buttonIndex);

  platform::Browser& browser_;
  platform::NativeAlert& alert_;
  platform::Application& application_;
  bool quitAlertOpen_ = false;
  // An answer that arrives after this manager is gone is dropped.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace shell
