// Writes seed inputs for the nrbf fuzzer into a folder: record lists of the shapes the game
// stores, each as a raw stream and as its stored Base64 text.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/nrbf/NrbfWriter.h"
#include "tests/core/nrbf/WeaponStream.h"

namespace {

using core::nrbf::ListValue;
using core::nrbf::Record;
using core::nrbf::Value;

// The four members cover an int32, an optional string, a float and a bool. Level 3 gives effect
// 1.5 and an unlocked weapon; level 0 gives effect 0.0 and a locked one. An empty `cost` stays in
// the record as a string member without a value.
Record Weapon(int32_t level, std::optional<std::string> cost) {
  return {{{"weaponLevel", level},
           {"weaponCost", std::move(cost)},
           {"weaponEffect", 0.5f * static_cast<float>(level)},
           {"isUnlock", level > 0}},
          0};
}

// Adds doubles to the int32 members. `level / 2` is integer division, so level 5 gives Skill_LV 2,
// next to prices of 5000.0 and 1252.5.
Record Uniform(int32_t level) {
  return {{{"Uniform_LV", level},
           {"Uniform_Price", 1000.0 * level},
           {"Skill_LV", level / 2},
           {"Skill_Price", 250.5 * level}},
          0};
}

// Two int64 members. With 9000000000 the second is 3000000000, so both lie beyond the int32 range.
Record Quest(int64_t value) {
  return {{{"All_PVPGame", value}, {"All_PVPGame_Cnt", value / 3}}, 0};
}

// Binary mode and the explicit length keep zero bytes and line ends as they are. A file that
// cannot be opened leaves the stream failed, so the result is false then too.
bool Save(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

// Exit code 2 means wrong usage, 1 a seed that could not be written or saved, 0 that all were
// saved.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  std::filesystem::create_directories(folder);

  std::vector<std::pair<std::string, ListValue>> lists;
  // Zero gives the empty list. Only the list of 5 reaches index 3, the one weapon without a cost.
  for (size_t count : {0, 1, 2, 5}) {
    ListValue weapons;
    weapons.className = "PlayerPrefsManager+WeaponEntry";
    for (size_t i = 0; i < count; ++i) {
      weapons.items.push_back(
          Weapon(static_cast<int32_t>(i),
                 i == 3 ? std::nullopt : std::optional<std::string>("강화 " + std::to_string(i))));
    }
    // The version follows the count, so it differs from list to list.
    weapons.version = static_cast<int32_t>(count);
    lists.emplace_back("weapons" + std::to_string(count), weapons);
  }
  ListValue uniforms;
  uniforms.className = "PlayerPrefsManager+UniformEntry";
  for (int32_t i = 0; i < 7; ++i) uniforms.items.push_back(Uniform(i));
  lists.emplace_back("uniforms", uniforms);
  ListValue quests;
  quests.className = "PlayerPrefsManager+QuestEntry6";
  quests.items.push_back(Quest(9000000000));
  // A capacity far above the single item keeps the two numbers apart in the stream.
  quests.capacity = 300;
  lists.emplace_back("quests", quests);

  for (const auto& [name, list] : lists) {
    auto bytes = core::nrbf::WriteList(list);
    auto text = core::nrbf::WriteListText(list);
    if (!bytes || !text) {
      std::fprintf(stderr, "cannot write %s\n", name.c_str());
      return 1;
    }
    if (!Save(folder / (name + ".bin"), std::string(bytes->begin(), bytes->end())) ||
        !Save(folder / (name + ".txt"), *text)) {
      std::fprintf(stderr, "cannot save %s\n", name.c_str());
      return 1;
    }
  }
  // The hand-built stream of the tests and forms of it that other writers use.
  using nrbf_test::WeaponStream;
  // These are saved as raw streams only, with no text form.
  std::vector<std::pair<std::string, WeaponStream>> streams;
  streams.emplace_back("hand", WeaponStream());
  WeaponStream objectArray;
  objectArray.array = {0x10, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00};
  objectArray.nulls = {0x0A, 0x0A};
  streams.emplace_back("hand_object_array", objectArray);
  WeaponStream inlineItems;
  // Both items' bytes take the place of the references. They must be joined before `first` and
  // `second` are cleared, and cleared so that the items are not held twice.
  inlineItems.references = nrbf_test::Cat({inlineItems.first, inlineItems.second});
  inlineItems.first.clear();
  inlineItems.second.clear();
  inlineItems.nulls = {0x0E, 0x02, 0x00, 0x00, 0x00};
  streams.emplace_back("hand_inline", inlineItems);
  for (const auto& [name, stream] : streams) {
    const nrbf_test::Bytes bytes = stream.Join();
    if (!Save(folder / (name + ".bin"), std::string(bytes.begin(), bytes.end()))) return 1;
  }
  // Two files for each of the 6 lists and one for each of the 3 streams: 15.
  std::printf("wrote %zu seeds\n", lists.size() * 2 + streams.size());
  return 0;
}
