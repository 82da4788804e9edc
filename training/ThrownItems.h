#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/Expected.h"
#include "engine/Behaviour.h"

namespace engine {
class Game;
class Node;
}  // namespace engine

namespace training {

class TapToSpawnLimit;

// Marks a scene node as the pool of one thrown item: copies are taken from the scene's pool
// under this template name.
class ItemPool : public engine::Behaviour {
 public:
  explicit ItemPool(std::string templateName) : templateName_(std::move(templateName)) {}
  const std::string& templateName() const { return templateName_; }

 private:
  std::string templateName_;
};

// One row of data/art/items.csv: the picture of a weapon.
struct ItemArt {
  int index = 0;
  std::string family;
  std::string file;
};

inline constexpr std::size_t kWeaponCount = 100;
inline constexpr std::string_view kTowerAttackTemplate = "ArmBall";
inline constexpr std::string_view kTowerAttackSprite = "item_armball.svg";

// "PunchPrefab 0" ... "PunchPrefab 99": the template (and copy) name of weapon index.
std::string WeaponTemplateName(std::size_t index);

// Reads items.csv ("index,family,file", one row per weapon 0..99, each index once). A text
// with a missing, repeated or malformed row is an error naming the line.
base::Expected<std::vector<ItemArt>> ParseItemArt(std::string_view csvText);
// Reads and parses artFolder/items.csv; a missing or unreadable file is an error naming it.
base::Expected<std::vector<ItemArt>> LoadItemArt(const std::filesystem::path& artFolder);

// Registers the 100 weapon templates and the tower attack "ArmBall" with the game: a node
// whose children are the flying image (the weapon's picture), the hit burst and, for
// critical hits, a third image; a physics body, a capsule trigger and a BulletManager.
base::Status RegisterThrownItemTemplates(engine::Game& game, const std::vector<ItemArt>& art);

// Pool copies one weapon needs so taps build nothing: every copy that can be in the air or
// on its 1.5 s way back at the fastest tap rate.
inline constexpr std::size_t kWarmCopiesPerWeapon = 64;

// Builds under parent the tap input "TapToSpawnLimit" with its 100 pool nodes "OP/OP 0" ...,
// the launch points "PunchPos", "DefencePunchPos", "InfinitiPunchPos", "MUGAN_Pos" (children
// "Left" and "Right") and the home tap area "SkyBox" and wires them; registers the item templates
// with the parent's game when they are not there yet. The bars and the bread button are scene
// content of the body; the caller hands them over with WireTapBars. Returns the behaviour.
base::Expected<TapToSpawnLimit*> BuildThrownItems(engine::Node& parent,
                                                  const std::vector<ItemArt>& art);

// Hands the bars the punches update to the tap input; a missing home bar is an error naming
// it, the modes' bars may be null while a mode is not built.
base::Status WireTapBars(TapToSpawnLimit& tap, engine::Node* filledHP, engine::Node* mattGauge,
                         engine::Node* skillGauge, engine::Node* breadBtn, engine::Node* defenceHP,
                         engine::Node* muganFilledHP, engine::Node* bossFilledHP);

// Builds copies of one weapon until `count` wait in its pool (pools also grow on demand;
// warming only moves the building to a loading moment).
base::Status WarmWeaponPool(engine::Game& game, std::size_t weaponIndex,
                            std::size_t count = kWarmCopiesPerWeapon);

}  // namespace training
