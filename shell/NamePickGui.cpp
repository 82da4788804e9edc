/*
 * Connects the chat client under a player name and stores that name once the connection is
 * accepted. StartChat and AutoStartChat schedule Connect with a delay, while ReConect runs it at
 * once. Both starts set isFirst, after which StartChat shows the window without connecting again.
 */
#include "shell/NamePickGui.h"

#include "engine/Log.h"
#include "engine/Node.h"

namespace shell {

NamePickGui::NamePickGui(platform::ChatClient& chat, core::PlayerPrefsManager& prefs,
                         NameSource names, std::string debugNickname)
    : DebugNickname(std::move(debugNickname)),
      chatNewComponent(&chat),
      prefs_(prefs),
      names_(std::move(names)) {}

void NamePickGui::StartChat() {
  if (chatWindow) chatWindow->SetActive(true);
  if (isFirst) return;
  isFirst = true;
  Invoke([this] { Connect(); }, kFirstConnectDelaySeconds, "Connect");
}

void NamePickGui::AutoStartChat() {
  Invoke([this] { Connect(); }, kAutoConnectDelaySeconds, "Connect");
  isFirst = true;
}

void NamePickGui::ReConect() { Connect(); }

void NamePickGui::Connect() {
  const bool debug = names_.isDebugMode && names_.isDebugMode();
  const std::string name =
      debug ? DebugNickname : (names_.localUserName ? names_.localUserName() : std::string());
  if (name.empty()) {
    engine::LogError("chat: no player name to connect with");
    return;
  }
  chatNewComponent->SetUserName(name);
  if (base::Status connected = chatNewComponent->Connect(); !connected) {
    engine::LogError(connected.error().message);
    return;
  }
  // Reached only once the client has connected: with no name or a refused connection the behaviour
  // stays enabled and nothing is stored, so ReConect can try again.
  SetEnabled(false);
  prefs_.Store().SetString(UserNamePlayerPref, name);
  if (base::Status flushed = prefs_.Store().Flush(); !flushed) {
    engine::LogError("chat name not saved: " + flushed.error().message);
  }
}

}  // namespace shell
