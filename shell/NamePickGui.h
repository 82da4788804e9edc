#pragma once

#include <functional>
#include <string>

#include "core/PlayerPrefsManager.h"
#include "engine/Behaviour.h"
#include "platform/ChatClient.h"

namespace engine {
class Node;
}

namespace shell {

// Opens the chat under the player's name.
class NamePickGui : public engine::Behaviour {
 public:
  // Where the name comes from: the signed-in player's name, or in debug builds the debug
  // nickname. The scene builder binds them to the sign-in and the start-up managers.
  struct NameSource {
    std::function<std::string()> localUserName;
    std::function<bool()> isDebugMode;
  };

  static constexpr const char* UserNamePlayerPref = "NamePickUserName";
  static constexpr double kFirstConnectDelaySeconds = 0.1;
  static constexpr double kAutoConnectDelaySeconds = 1.0;

  // The references must outlive the behaviour.
  NamePickGui(platform::ChatClient& chat, core::PlayerPrefsManager& prefs, NameSource names,
              std::string debugNickname);

  void StartChat();
  void AutoStartChat();
  void ReConect();

  std::string DebugNickname;
  platform::ChatClient* chatNewComponent = nullptr;
  engine::Node* chatWindow = nullptr;
  engine::Node* idInput = nullptr;
  bool isFirst = false;  // the chat was started once already

 private:
  void Connect();

  core::PlayerPrefsManager& prefs_;
  NameSource names_;
};

}  // namespace shell
