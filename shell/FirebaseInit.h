#pragma once

#include "engine/Behaviour.h"
#include "platform/Analytics.h"
#include "platform/Messaging.h"

namespace shell {

// Starts analytics and messaging once their dependencies are there.
class FirebaseInit : public engine::Behaviour {
 public:
  FirebaseInit(platform::Analytics& analytics, platform::Messaging& messaging)
      : analytics_(analytics), messaging_(messaging) {}

  void Start() override;
  void Login();

 private:
  platform::Analytics& analytics_;
  platform::Messaging& messaging_;
};

}  // namespace shell
