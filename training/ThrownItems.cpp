/*
 * Defines what a thrown item is made of and builds the tap input that throws it. The picture table
 * is read and checked first, then its file names are bound to one template per weapon, and each
 * pool node stores just a template name. BuildThrownItems joins these: pool node i stands for
 * weapon i, and the launch points keep the child order that TapToSpawnLimit relies on. The bars
 * are not built here, so WireTapBars has to hand them over afterwards. Failures come back as
 * base::Error values with the reason in the text.
 */
#include "training/ThrownItems.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "engine/Components.h"
#include "engine/Game.h"
#include "engine/Node.h"
#include "engine/ObjectPool.h"
#include "engine/Scene.h"
#include "training/BulletManager.h"
#include "training/TapToSpawnLimit.h"

namespace training {

namespace {

// items.csv is a dozen lines; anything near this size is not that file.
constexpr std::uintmax_t kMaxItemArtBytes = 1u << 20;
constexpr std::string_view kHitSprite = "fx_hit.svg";
constexpr std::string_view kCriticalSprite = "fx_hit_critical.svg";
// The home tap area covers the 720x1280 screen.
constexpr float kScreenWidth = 720.0f;
constexpr float kScreenHeight = 1280.0f;
// Launch points sit either side of the body, at its chest.
constexpr float kLaunchX = 300.0f;
constexpr float kLaunchY = 40.0f;

// Strips a trailing carriage return too, so files with Windows line ends parse the same; tabs
// stay.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

base::Status BuildItem(engine::Node& root, std::string sprite) {
  engine::Node& image = root.AddChild("Image");
  image.AddComponent<engine::Image>().sprite = std::move(sprite);
  engine::Node& hit = root.AddChild("HitEffect");
  hit.AddComponent<engine::Image>().sprite = std::string(kHitSprite);
  // Both effects start hidden, so a new copy shows the flying picture alone.
  hit.SetActive(false);
  engine::Node& critical = root.AddChild("CriticalEffect");
  critical.AddComponent<engine::Image>().sprite = std::string(kCriticalSprite);
  critical.SetActive(false);
  root.transform.localPosition.z = 20.0f;  // in front of the body
  // A thrown item flies over the home tap area; taps go through it to the area.
  root.AddComponent<engine::OpacityGroup>().blocksTaps = false;
  auto& body = root.AddComponent<engine::PhysicsBody>();
  auto& capsule = root.AddComponent<engine::TriggerVolume>();
  capsule.radius = 40.0f;
  capsule.height = 120.0f;
  root.SetTag("Punch");
  auto& bullet = root.AddBehaviour<BulletManager>();
  bullet.thisRigidbody = &body;
  bullet.thisCollider = &capsule;
  return base::Ok();
}

engine::Node& AddLaunchPoints(engine::Node& parent, std::string name, float y) {
  engine::Node& points = parent.AddChild(std::move(name));
  // Left has to be added first: TapToSpawnLimit picks child 0 for the left hand and child 1 for
  // the right.
  points.AddChild("Left").transform.localPosition = {-kLaunchX, y, 0.0f};
  points.AddChild("Right").transform.localPosition = {kLaunchX, y, 0.0f};
  return points;
}

}  // namespace

// Registration, the pool nodes and warming all take the name from here; a name put together
// elsewhere could miss its template.
std::string WeaponTemplateName(std::size_t index) { return "PunchPrefab " + std::to_string(index); }

// Rows may come in any order: each lands in the slot of its index, and seen tells a filled slot
// from a default one. The first problem ends the parse, so no partial table is returned.
base::Expected<std::vector<ItemArt>> ParseItemArt(std::string_view csvText) {
  std::vector<ItemArt> art(kWeaponCount);
  std::vector<bool> seen(kWeaponCount, false);
  std::size_t lineNumber = 0;
  bool header = true;
  while (!csvText.empty()) {
    const std::size_t end = csvText.find('\n');
    // On a last line without a line break, end is npos; substr then takes the rest and the text
    // becomes empty, which ends the loop.
    std::string_view line = Trim(csvText.substr(0, end));
    csvText = end == std::string_view::npos ? std::string_view{} : csvText.substr(end + 1);
    // Counted before blank lines are skipped, so an error names the line an editor shows.
    ++lineNumber;
    if (line.empty()) continue;
    const auto where = "items.csv line " + std::to_string(lineNumber);
    if (header) {
      header = false;
      if (line != "index,family,file") {
        return base::Error{where + ": expected the header \"index,family,file\""};
      }
      continue;
    }
    // Exactly two commas are accepted, and quoted fields are not understood. In "7,tool,a.svg"
    // first is 1 and second is 6, which leaves index 7, family tool and file a.svg.
    const std::size_t first = line.find(',');
    const std::size_t second = first == std::string_view::npos ? first : line.find(',', first + 1);
    if (second == std::string_view::npos || line.find(',', second + 1) != std::string_view::npos) {
      return base::Error{where + ": expected three fields"};
    }
    const std::string_view indexText = Trim(line.substr(0, first));
    std::size_t index = 0;
    // from_chars stops at the first character that is no digit, so ptr must also reach the end:
    // "7a" is refused, and so are "-1", an empty field and 100.
    const auto [ptr, ec] =
        std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    if (ec != std::errc{} || ptr != indexText.data() + indexText.size() || index >= kWeaponCount) {
      return base::Error{where + ": \"" + std::string(indexText) + "\" is no weapon index 0-99"};
    }
    if (seen[index]) return base::Error{where + ": weapon " + std::to_string(index) + " again"};
    const std::string_view file = Trim(line.substr(second + 1));
    // A picture is a plain file of the art folder, never a path out of it.
    if (file.empty() || file.find('/') != std::string_view::npos ||
        file.find('\\') != std::string_view::npos || file.find("..") != std::string_view::npos) {
      return base::Error{where + ": \"" + std::string(file) + "\" is no picture file name"};
    }
    seen[index] = true;
    art[index] = {static_cast<int>(index),
                  std::string(Trim(line.substr(first + 1, second - first - 1))), std::string(file)};
  }
  // Still set when the text held nothing but blank lines.
  if (header) return base::Error{"items.csv is empty"};
  for (std::size_t i = 0; i < kWeaponCount; ++i) {
    if (!seen[i]) return base::Error{"items.csv has no picture for weapon " + std::to_string(i)};
  }
  return art;
}

base::Expected<std::vector<ItemArt>> LoadItemArt(const std::filesystem::path& artFolder) {
  const std::filesystem::path file = artFolder / "items.csv";
  std::error_code ec;
  // The error_code form reports a missing file as a value where the plain one would throw. The
  // size is tested before reading, so an oversized file is not loaded into memory.
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return base::Error{"cannot read " + file.string() + ": " + ec.message()};
  if (size > kMaxItemArtBytes) return base::Error{file.string() + " is too large to be items.csv"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return base::Error{"cannot open " + file.string()};
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return ParseItemArt(text);
}

base::Status RegisterThrownItemTemplates(engine::Game& game, const std::vector<ItemArt>& art) {
  if (art.size() != kWeaponCount) {
    return base::Error{"the thrown items need " + std::to_string(kWeaponCount) + " pictures, not " +
                       std::to_string(art.size())};
  }
  for (std::size_t i = 0; i < kWeaponCount; ++i) {
    // The capture copies the file name, so the template does not depend on art still existing when
    // a copy is built.
    game.RegisterTemplate(WeaponTemplateName(i), [sprite = art[i].file](engine::Node& root) {
      return BuildItem(root, sprite);
    });
  }
  game.RegisterTemplate(std::string(kTowerAttackTemplate), [](engine::Node& root) {
    return BuildItem(root, std::string(kTowerAttackSprite));
  });
  return base::Ok();
}

base::Expected<TapToSpawnLimit*> BuildThrownItems(engine::Node& parent,
                                                  const std::vector<ItemArt>& art) {
  engine::Game& game = parent.game();
  // Weapon 0 and the tower attack stand for the whole set, as they are registered together. When
  // both exist, art is not looked at.
  if (!game.HasTemplate(WeaponTemplateName(0)) || !game.HasTemplate(kTowerAttackTemplate)) {
    if (base::Status registered = RegisterThrownItemTemplates(game, art); !registered) {
      return registered.error();
    }
  }
  engine::Node& node = parent.AddChild("TapToSpawnLimit");
  auto& tap = node.AddBehaviour<TapToSpawnLimit>();
  engine::Node& pools = node.AddChild("OP");
  tap.OP.reserve(kWeaponCount);
  for (std::size_t i = 0; i < kWeaponCount; ++i) {
    engine::Node& op = pools.AddChild("OP " + std::to_string(i));
    op.AddBehaviour<ItemPool>(WeaponTemplateName(i));
    tap.OP.push_back(&op);
  }
  tap.PunchPos = &AddLaunchPoints(node, "PunchPos", kLaunchY);
  tap.DefencePunchPos = &AddLaunchPoints(node, "DefencePunchPos", kLaunchY);
  tap.InfinitiPunchPos = &AddLaunchPoints(node, "InfinitiPunchPos", kLaunchY);
  tap.MUGAN_Pos = &AddLaunchPoints(node, "MUGAN_Pos", kLaunchY + 80.0f);
  tap.MUGAN_Bullet = std::string(kTowerAttackTemplate);
  // The home tap area: the whole screen behind the body, drawing nothing, so a tap anywhere
  // that no button or window takes trains. A child of the tap input, so the handler never
  // outlives the behaviour it calls.
  engine::Node& sky = node.AddChild("SkyBox");
  sky.transform.localPosition.z = -10.0f;
  auto& area = sky.AddComponent<engine::Button>();
  area.tapSize = {kScreenWidth, kScreenHeight};
  area.onClick.AddListener([&tap] { tap.ClickedSkyBox(); });
  return &tap;
}

base::Status WireTapBars(TapToSpawnLimit& tap, engine::Node* filledHP, engine::Node* mattGauge,
                         engine::Node* skillGauge, engine::Node* breadBtn, engine::Node* defenceHP,
                         engine::Node* muganFilledHP, engine::Node* bossFilledHP) {
  // Collects the names of all missing home bars before failing, so one error can read "MattGauge,
  // BreadBtn". Nothing is assigned on that path, and tap keeps the bars it had.
  std::string missing;
  const auto need = [&missing](engine::Node* node, std::string_view name) {
    if (!node) missing += (missing.empty() ? "" : ", ") + std::string(name);
  };
  need(filledHP, "FilledHP");
  need(mattGauge, "MattGauge");
  need(skillGauge, "SkillGauge");
  need(breadBtn, "BreadBtn");
  // The modes' bars come with the modes; until then their throws carry none.
  if (!missing.empty()) return base::Error{"TapToSpawnLimit is missing its bars: " + missing};
  tap.FilledHP = filledHP;
  tap.MattGauge = mattGauge;
  tap.SkillGauge = skillGauge;
  tap.BreadBtn = breadBtn;
  // These three may be null. InfinitiFilledHP is not set here; while it is null, endurance throws
  // use FilledHP.
  tap.DefenceHP = defenceHP;
  tap.Mugan_FilledHP = muganFilledHP;
  tap.Boss_FilledHP = bossFilledHP;
  return base::Ok();
}

// PunchIndexUpdate calls this with the default count of 64. It needs an active scene, so a call
// without one returns an error and builds nothing.
base::Status WarmWeaponPool(engine::Game& game, std::size_t weaponIndex, std::size_t count) {
  if (weaponIndex >= kWeaponCount) {
    return base::Error{"no weapon " + std::to_string(weaponIndex) + " to warm"};
  }
  engine::ObjectPool* pool = game.pool();
  if (!pool) return base::Error{"no active scene to warm the pools of"};
  return pool->Warm(WeaponTemplateName(weaponIndex), count);
}

}  // namespace training
