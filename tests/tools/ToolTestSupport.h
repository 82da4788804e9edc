/*
 * Runs the tool either by a direct call over string streams or as a child process, and returns the
 * exit status and both outputs in the same form. The child's streams are files in the caller's
 * scratch folder, written before the start and read back after the exit, so a large output cannot
 * block it on a full pipe. The sample builders take no input and return the same records on each
 * call.
 */
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/GPGSsavedPrefList.h"
#include "core/RecordLists.h"
#include "core/SavedRecords.h"
#include "tests/platform/TempFolder.h"
#include "tools/tugra-save/Tool.h"

extern char** environ;

namespace tugra_save::testing {

using platform::testing::ReadBytes;
using platform::testing::TempFolder;
using platform::testing::WriteBytes;

struct Outcome {
  // Stays -1 when the child could not be started or was ended by a signal. An exit status lies
  // between 0 and 255, so the two cannot be confused.
  int status = -1;
  std::string out;
  std::string err;
};

// The tool called as a function, with `input` on its standard input.
inline Outcome RunTool(std::initializer_list<std::string_view> args, std::string_view input = {}) {
  std::istringstream in{std::string(input)};
  std::ostringstream out;
  std::ostringstream err;
  const std::vector<std::string_view> list(args);
  Outcome outcome;
  outcome.status = Run(list, in, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

// The built program run as a child process, standard streams through files in `scratch`.
inline Outcome RunProgram(const TempFolder& scratch, const std::vector<std::string>& args,
                          std::string_view input = {}) {
  // The names are fixed, so a later run with the same scratch folder overwrites these files, and
  // two runs at once need separate folders.
  const std::filesystem::path inPath = scratch / "child.in";
  const std::filesystem::path outPath = scratch / "child.out";
  const std::filesystem::path errPath = scratch / "child.err";
  WriteBytes(inPath, std::string(input));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<std::string> storage = {TUGRA_SAVE_TOOL};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `storage`, so it must be complete before this loop and
  // outlive the spawn. The closing null marks the end of the list.
  for (std::string& arg : storage) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  Outcome outcome;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself, so the result is tested and not errno.
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0];
    return outcome;
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (!WIFEXITED(wstatus)) {
    ADD_FAILURE() << "the tool did not exit normally (status " << wstatus << ")";
    return outcome;
  }
  outcome.status = WEXITSTATUS(wstatus);
  outcome.out = ReadBytes(outPath);
  outcome.err = ReadBytes(errPath);
  return outcome;
}

// Lists with values that a lossy reader would damage: numbers past 2^53 and at the int64
// ends, floats that read back wrong through a double, negative zero, Korean text.
inline std::vector<core::WeaponEntry> SampleWeapons() {
  std::vector<core::WeaponEntry> weapons(100);
  const float effects[] = {0.0f, 0.1f, 7.038531e-26f, -0.0f, 1e-45f, 3.4028235e38f, 16777216.0f};
  for (std::size_t i = 0; i < weapons.size(); ++i) {
    weapons[i].weaponLevel = static_cast<std::int32_t>(i) * 3 - 7;
    weapons[i].weaponCost = i % 9 == 0 ? "1.5만 \"골드\"\n\\" : std::to_string(1000 + i * 37);
    // Even entries flip the sign. The seven effects repeat with an odd period, so each one turns
    // up with both signs: entry 3 holds -0.0f and entry 10 holds 0.0f.
    weapons[i].weaponEffect = effects[i % std::size(effects)] * (i % 2 ? 1.0f : -1.0f);
    weapons[i].isUnlock = i % 3 == 0;
  }
  return weapons;
}

inline std::vector<core::UniformEntry> SampleUniforms() {
  std::vector<core::UniformEntry> uniforms(7);
  const double prices[] = {0.1, 1e300, 5e-324, -0.0, 123456789.125, 2.2250738585072014e-308, 9.0};
  for (std::size_t i = 0; i < uniforms.size(); ++i) {
    // The last field takes the prices in reverse order, so entry 1 pairs 1e300 with
    // 2.2250738585072014e-308 and a reader that swaps the two fields is noticed.
    uniforms[i] = {static_cast<std::int32_t>(i), prices[i],
                   std::numeric_limits<std::int32_t>::min() + static_cast<std::int32_t>(i),
                   prices[6 - i]};
  }
  return uniforms;
}

inline core::QuestEntry SampleQuest() {
  core::QuestEntry quest;
  quest.daily_Abs = std::numeric_limits<std::int32_t>::max();
  quest.daily_LMITABS = std::numeric_limits<std::int32_t>::min();
  quest.All_Mattzip = 9007199254740993;  // 2^53 + 1: a double cannot hold it
  quest.All_Abs = std::numeric_limits<std::int64_t>::max();
  quest.All_Abs_Cnt = std::numeric_limits<std::int64_t>::min();
  quest.Pun_50_Cnt = -1;
  return quest;
}

}  // namespace tugra_save::testing
