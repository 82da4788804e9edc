// With the server stopped, every online action the player can take ends: the wait overlay
// goes, and the player reads the message of that failure.
#include <gtest/gtest.h>

#include "online/PostBoxManager.h"
#include "tests/online/OnlineFixture.h"

namespace online {
namespace {

using testing::OnlineGame;
using testing::OnlineServer;

// All cases share one game and run in table order, each starting from the window the previous one
// left open. Moving or removing a case means adjusting the closing taps of its neighbours.
TEST(ServerStopped, EveryFailureEndsWithItsMessageAndNoOverlay) {
  OnlineServer server;
  OnlineGame game(server.baseUrl(), testing::SecretId(20), "정전");
  ASSERT_TRUE(game.Start());
  // A mail listed while the server was up, to be claimed once it is down.
  server.Admin("/admin/mail", {{"player_id", game.pvp().myPlayFabId},
                               {"item_code", "key"},
                               {"item_count", 2},
                               {"expire_days", 30},
                               {"message", "점검 보상"}});
  ASSERT_TRUE(game.Tap("PostBoxBtn"));
  // The listing must arrive before the server stops, as the first case needs a card to tap.
  ASSERT_TRUE(game.RunUntil([&] { return game.nanoo().postBoxManager->cardCount() == 1; }));
  engine::Node* card = game.nanoo().postBoxManager->Moderpos->GetChild(0);
  EXPECT_EQ(card->GetChild(1)->GetComponent<engine::TextLabel>()->text, "점검 보상");
  server.Stop();

  struct Case {
    const char* name;
    // Starts the action; failed is then polled until the expected sign of failure appears. An
    // ASSERT inside act ends only that lambda, not the test.
    std::function<void()> act;
    std::function<bool()> failed;
  };
  // Requires the popup to be active as well as the text to match, so text left in a closed popup
  // does not count. The view is captured by value because the parameter is gone once says returns;
  // the characters it points to must outlive the table.
  const auto says = [&](std::string_view text) {
    return [&game, text] {
      return game.run.harness.IsActive("WarnningPopUP") && game.Message() == text;
    };
  };
  const auto shows = [&](const char* label, std::string_view text) {
    return [&game, label, text] { return game.run.harness.Text(label) == text; };
  };
  const Case cases[] = {
      {"claiming a mail", [&] { ASSERT_TRUE(game.Tap(card->Path())); },
       says(PlayNANOOExample::kClaimFailed)},
      {"listing the mailbox",
       [&] {
         // Closing first makes the next tap a fresh opening, which asks the server for the list
         // again.
         ASSERT_TRUE(game.Tap("PostCloseBtn"));
         ASSERT_TRUE(game.Tap("PostBoxBtn"));
       },
       shows("PostStatus", PlayNANOOExample::kMailboxFailed)},
      {"a coupon",
       [&] {
         ASSERT_TRUE(game.Tap("PostCloseBtn"));
         game.nanoo().OpenCoupon();
         // Any code will do, since no server is there to judge it.
         game.nanoo().InputText->SetText("WHATEVER");
         ASSERT_TRUE(game.Tap("CouponUseBtn"));
       },
       says(PlayNANOOExample::kUnreachable)},
      {"a cloud save",
       [&] {
         game.nanoo().CloseCoupon();
         game.nanoo().OpenCloud();
         ASSERT_TRUE(game.Tap("StorageSaveBtn"));
       },
       says(PlayNANOOExample::kSaveFailed)},
      {"a cloud load", [&] { ASSERT_TRUE(game.Tap("StorageLoadBtn")); },
       says(PlayNANOOExample::kNothingSaved)},
      {"a cloud check", [&] { ASSERT_TRUE(game.Tap("StorageCheckBtn")); },
       says(PlayNANOOExample::kNothingSaved)},
      {"an invite",
       [&] {
         game.nanoo().CloseCloud();
         ASSERT_TRUE(game.Tap("OnlineBtn"));
         ASSERT_TRUE(game.Tap("InviteBtn"));
       },
       says(PlayNANOOExample::kUnreachable)},
      {"the Fight list", [&] { ASSERT_TRUE(game.Tap("PvpBtn")); },
       shows("FightStatus", "대전 상대를 불러오지 못했습니다.")},
      {"the PVP top list", [&] { ASSERT_TRUE(game.Tap("PvpRankingTab")); },
       [&] { return game.run.harness.Logged("Something went wrong with your first API call."); }},
      {"the rankings",
       [&] {
         ASSERT_TRUE(game.Tap("PvpCloseBtn"));
         ASSERT_TRUE(game.Tap("RankingBtn"));
       },
       [&] { return game.run.harness.Logged("PlayNanoo: ranking: no answer"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Two cases look for their failure in the log, and a line from an earlier case must not
    // satisfy them.
    game.run.harness.ClearLogs();
    c.act();
    EXPECT_TRUE(game.RunUntil(c.failed)) << "no failure shown";
    // Waited for separately, because the message and the end of the overlay need not come in the
    // same step.
    EXPECT_TRUE(game.RunUntil([&] { return !game.OverlayShown(); })) << "the overlay stays";
  }
  // The mail offered 2 keys, so a claim granted in spite of the failure would show as 22.
  EXPECT_EQ(game.prefs().key(), 20) << "nothing was granted";
}

}  // namespace
}  // namespace online
