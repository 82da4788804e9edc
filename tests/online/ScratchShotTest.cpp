/*
 * Plays one game against a test server and saves a picture of each online window, for viewing
 * rather than comparing. The windows are opened in turn on the same game, so each is closed before
 * the next, and a wait for the overlay to go precedes the shots of server data.
 */
#include <gtest/gtest.h>
#include "app/Renderer.h"
#include "engine/ui/Layout.h"
#include "tests/online/OnlineFixture.h"
namespace online { namespace {
// A failed ASSERT here leaves only this helper, so the remaining shots are still taken.
void Shoot(testing::OnlineGame& g, app::SoftwareCanvas& canvas, app::Renderer& r, const char* file) {
  engine::ui::LayoutCache layouts(r);
  r.Draw(layouts.Current(g.run.harness.game()), {});
  ASSERT_TRUE(canvas.SavePng(file));
}
TEST(Scratch, Shots) {
  auto libraries = app::SdlLibraries::Start(0);
  auto canvas = app::SoftwareCanvas::Create();
  auto renderer = app::Renderer::Create((*canvas)->renderer(), {TUGRA_SOURCE_DIR "/data/art", app::kDefaultFont, nullptr});
  testing::OnlineServer server(40);
  server.Admin("/admin/mail", {{"all", true}, {"item_code", "gold"}, {"item_count", 5000}, {"expire_days", 30}, {"message", ""}});
  testing::OnlineGame game(server.baseUrl(), testing::SecretId(99), "스크린샷");
  ASSERT_TRUE(game.Start());
  // Mail to a single player needs the id that signing in provides, so it follows Start.
  server.Admin("/admin/mail", {{"player_id", game.pvp().myPlayFabId}, {"item_code", "diamond"}, {"item_count", 50}, {"expire_days", 30}, {"message", "이벤트 보상입니다"}});
  server.Admin("/admin/mail", {{"player_id", game.pvp().myPlayFabId}, {"item_code", "ticket"}, {"item_count", 3}, {"expire_days", 30}, {"message", ""}});
  game.Tap("PvpBtn");
  game.RunUntil([&] { return !game.OverlayShown() && game.pvp().row(4) == PlayFabLogin::Row::Ready; });
  Shoot(game, **canvas, **renderer, "/tmp/onl/live_fight.png");
  game.Tap("PvpRankingTab");
  game.RunUntil([&] { return !game.OverlayShown() && game.pvp().rank_index == 41; });
  Shoot(game, **canvas, **renderer, "/tmp/onl/live_rank.png");
  game.Tap("PvpCloseBtn");
  game.Tap("RankingBtn");
  game.RunUntil([&] { return !game.OverlayShown(); });
  for (int i = 0; i < 30; ++i) game.run.harness.Step();
  Shoot(game, **canvas, **renderer, "/tmp/onl/live_ranking.png");
  game.Tap("CloseButton");
  game.Tap("PostBoxBtn");
  game.RunUntil([&] { return !game.OverlayShown(); });
  for (int i = 0; i < 30; ++i) game.run.harness.Step();
  Shoot(game, **canvas, **renderer, "/tmp/onl/live_mail.png");
  game.Tap("PostCloseBtn");
  game.nanoo().OpenCloud();
  // The cloud gets 5000 and the device then moves on to 9000. Loading now would lose progress,
  // which brings up the conflict window.
  game.store().SetFloat("Mat_Mattzip_Hit", 5000.0f);
  game.nanoo().StorageSave(); game.Says(PlayNANOOExample::kSaved);
  game.store().SetFloat("Mat_Mattzip_Hit", 9000.0f);
  game.nanoo().StorageLoad();
  game.RunUntil([&] { return game.run.harness.IsActive("CloudConflictPop"); });
  Shoot(game, **canvas, **renderer, "/tmp/onl/live_conflict.png");
}
}}
