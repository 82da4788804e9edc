// A coupon redeemed in the game arrives by mail and is claimed once, against a real server.
#include <gtest/gtest.h>

#include "online/PostBoxManager.h"
#include "tests/online/OnlineFixture.h"

namespace online {
namespace {

using testing::OnlineGame;
using testing::OnlineServer;

// Counts as 0 while the mailbox manager does not exist yet, so waits can call this at any time.
std::size_t Cards(OnlineGame& game) {
  return game.nanoo().postBoxManager ? game.nanoo().postBoxManager->cardCount() : 0;
}

TEST(MailAndCoupon, ACouponsMailIsClaimedOnce) {
  OnlineServer server;
  server.Admin(
      "/admin/coupon",
      {{"code", "WELCOME30"}, {"item_code", "gupbap"}, {"item_count", 30}, {"usage_limit", 10}});
  OnlineGame game(server.baseUrl(), testing::SecretId(1), "쿠폰왕");
  ASSERT_TRUE(game.Start());

  // The player opens the coupon window from the online menu and types the code.
  ASSERT_TRUE(game.Tap("OnlineBtn"));
  ASSERT_TRUE(game.Tap("CouponBtn"));
  ASSERT_TRUE(game.Tap("CouponInput"));
  // The tap on the input field comes first so that it receives the text; the queued characters are
  // delivered by the step that follows.
  game.run.harness.game().QueueText("WELCOME30");
  game.run.harness.Step();
  EXPECT_EQ(game.nanoo().InputText->text, "WELCOME30");
  EXPECT_EQ(game.run.harness.Text("CouponInputText"), "WELCOME30");
  ASSERT_TRUE(game.Tap("CouponUseBtn"));
  ASSERT_TRUE(game.Says(PlayNANOOExample::kCouponUsed));
  EXPECT_FALSE(game.run.harness.IsActive("CouponPop"));
  EXPECT_EQ(game.nanoo().InputText->text, "");
  EXPECT_TRUE(game.RunUntil([&] { return game.run.harness.IsActive("PostDot0"); }))
      << "the mailbox dot shows the new mail";

  // The mail is listed with its generated text, and claimed by a tap on its card.
  ASSERT_TRUE(game.Tap("PostBoxBtn"));
  // Waits for the card and for the overlay to go, so the tap below does not happen while the
  // overlay still covers the screen.
  ASSERT_TRUE(game.RunUntil([&] { return Cards(game) == 1 && !game.OverlayShown(); }));
  // A row holds the mail's id, its item code and its count, in that order and all as text.
  EXPECT_EQ(game.nanoo().tmpUID[0][1], "gupbap");
  EXPECT_EQ(game.nanoo().tmpUID[0][2], "30");
  // Copied before the claim, because the mail leaves the list and its id is needed again for the
  // second try.
  const std::string uid = game.nanoo().tmpUID[0][0];
  engine::Node* card = game.nanoo().postBoxManager->Moderpos->GetChild(0);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetChild(1)->GetComponent<engine::TextLabel>()->text, "국밥 30 개.");
  ASSERT_TRUE(game.Tap(card->Path()));
  EXPECT_EQ(Cards(game), 0u) << "the card leaves the list at once";
  ASSERT_TRUE(game.Says("국밥 30 그릇 획득."));
  EXPECT_EQ(game.prefs().gupbap().value_or("?"), "30");
  EXPECT_TRUE(game.RunUntil([&] { return !game.run.harness.IsActive("PostDot0"); }));

  // Claimed once: the same item again is refused, and the list comes back empty.
  game.nanoo().PostboxItemUse(uid);
  ASSERT_TRUE(game.Says(PlayNANOOExample::kClaimFailed));
  ASSERT_TRUE(game.RunUntil([&] { return !game.OverlayShown(); }));
  // Still 30: a second grant would have made it 60.
  EXPECT_EQ(game.prefs().gupbap().value_or("?"), "30");
  EXPECT_EQ(Cards(game), 0u);
  EXPECT_EQ(game.run.harness.Text("PostStatus"), "받을 우편이 없습니다.");

  // And the coupon itself is spent once its mail went out.
  ASSERT_TRUE(game.Tap("PostCloseBtn"));
  game.nanoo().OpenCoupon();
  game.nanoo().InputText->SetText("WELCOME30");
  ASSERT_TRUE(game.Tap("CouponUseBtn"));
  // The limit is 10 and this is only the second try, so a used-up limit does not explain the
  // refusal. The window stays open, unlike after a success.
  ASSERT_TRUE(game.Says(PlayNANOOExample::kCouponRefused));
  EXPECT_TRUE(game.run.harness.IsActive("CouponPop"));
  EXPECT_FALSE(game.OverlayShown());
}

TEST(MailAndCoupon, EachItemCodeGrantsItsBalanceAndSaysSo) {
  OnlineServer server;
  OnlineGame game(server.baseUrl(), testing::SecretId(2), "우편");
  ASSERT_TRUE(game.Start());
  auto direct = server.Direct();
  ASSERT_TRUE(direct);
  // The balances in after include what a new save starts with: 20 keys plus 3 give 23, and 5
  // tickets plus 5 give 10. Diamonds are a float, which to_string prints with six decimals. An
  // amount that cannot be read shows up as "?".
  const struct {
    const char* code;
    int count;
    const char* message;
    std::function<std::string(core::PlayerPrefsManager&)> balance;
    const char* after;
  } cases[] = {
      {"key", 3, "열쇠 3 개 획득.", [](auto& p) { return std::to_string(p.key()); }, "23"},
      {"diamond", 7, "다이아 7 개 획득.", [](auto& p) { return std::to_string(p.dDiamond()); },
       "7.000000"},
      {"gold", 1000, "골드 1000 획득.", [](auto& p) { return p.gold().value_or("?"); }, "1000"},
      {"ssal", 4, "쌀밥 4 그릇 획득.", [](auto& p) { return p.ssalbap().value_or("?"); }, "4"},
      {"ticket", 5, "입장권 5 장 획득.", [](auto& p) { return std::to_string(p.ticket()); }, "10"},
  };
  // One game runs through all rows, so each has to claim its mail and close the mailbox before the
  // next begins.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The mail is addressed with the id the running game was given, so this works only after Start
    // has succeeded.
    server.Admin("/admin/mail", {{"player_id", game.pvp().myPlayFabId},
                                 {"item_code", c.code},
                                 {"item_count", c.count},
                                 {"expire_days", 30},
                                 {"message", "null"}});
    ASSERT_TRUE(game.Tap("PostBoxBtn"));
    // Exactly one card also shows that the previous row's mail has not come back.
    ASSERT_TRUE(game.RunUntil([&] { return Cards(game) == 1; }));
    engine::Node* card = game.nanoo().postBoxManager->Moderpos->GetChild(0);
    ASSERT_TRUE(game.Tap(card->Path()));
    ASSERT_TRUE(game.Says(c.message));
    EXPECT_EQ(c.balance(game.prefs()), c.after);
    ASSERT_TRUE(game.RunUntil([&] { return !game.OverlayShown(); }));
    ASSERT_TRUE(game.Tap("PostCloseBtn"));
  }
}

}  // namespace
}  // namespace online
