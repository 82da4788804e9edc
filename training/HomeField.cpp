/*
 * Verifies by null tests that the pointers the training loop works with are filled, and finds the
 * scene's field for a behaviour. The check of the neighbours covers what is built before the loop;
 * the field's own check runs that one first and stops at its error, then tests what the loop adds.
 * Missing names are gathered into one error text.
 */
#include "training/HomeField.h"

#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/Behaviour.h"
#include "engine/Node.h"
#include "engine/Report.h"
#include "engine/Scene.h"

namespace training {

namespace {

// Collects the names of what is missing.
class Missing {
 public:
  void Need(const void* ref, const char* name) {
    if (ref) return;
    if (!names_.empty()) names_ += ", ";
    names_ += name;
  }
  base::Status Result(std::string_view what) const {
    if (names_.empty()) return base::Ok();
    return base::Error{std::string(what) + " lacks " + names_};
  }

 private:
  std::string names_;
};

}  // namespace

base::Status HomeField::Neighbours::Check() const {
  Missing missing;
  missing.Need(prefs, "PlayerPrefsManager");
  missing.Need(wallet, "UserWallet");
  missing.Need(popUps, "PopUpObjectManager");
  missing.Need(IN_APP, "IN_APP");
  return missing.Result("the home field");
}

base::Status HomeField::Check() const {
  // The initialisers follow the declaration order of Neighbours; clock and canvas stay null here,
  // which its Check does not test.
  if (base::Status neighbours = Neighbours{prefs, wallet, popUps, audio, IN_APP}.Check();
      !neighbours) {
    return neighbours;
  }
  Missing missing;
  missing.Need(groggy, "GroggyManager");
  missing.Need(CoinPos, "CoinPos");
  return missing.Result("the home field");
}

HomeField* HomeField::Of(const engine::Behaviour& user) {
  engine::Scene* scene = user.node().scene();
  auto* field = scene ? static_cast<HomeField*>(scene->Instance(typeid(HomeField))) : nullptr;
  if (!field) (void)engine::Reported(user.node().name(), "no HomeField in its scene");
  return field;
}

}  // namespace training
