// A chain of online calls runs once at a time, holds the wait overlay while it runs and lets
// go of it on every end path, its own end or the time-out.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "online/OnlineChain.h"

namespace online {
namespace {

// An empty behaviour is enough: the chain only needs an owner that lives in the loaded scene.
class Owner : public engine::Behaviour {};

struct ChainGame {
  engine::testing::GameHarness harness;
  Owner* owner = nullptr;
  engine::Node* overlayNode = nullptr;
  // The scene's builder runs inside Load, so both pointers are set by the time the constructor
  // returns. The overlay node starts hidden, so a test that finds it active knows a chain raised
  // it.
  ChainGame() {
    harness.AddScene("S", [this](engine::Scene& scene) {
      overlayNode = &scene.AddNode("IN_APP");
      overlayNode->SetActive(false);
      owner = &scene.AddNode("Owner").AddBehaviour<Owner>();
      return base::Ok();
    });
    EXPECT_TRUE(harness.Load("S"));
  }
};

TEST(OnlineChain, OneRunAtATimeWithTheOverlayUpUntilItEnds) {
  ChainGame g;
  WaitOverlay overlay(g.overlayNode);
  Chain chain("coupon");
  const std::uint64_t run = chain.Begin(*g.owner, &overlay);
  ASSERT_NE(run, 0u);
  EXPECT_TRUE(g.overlayNode->activeSelf());
  // The refused Begin must not take a second hold on the overlay either, or the single End below
  // would leave it up.
  EXPECT_EQ(chain.Begin(*g.owner, &overlay), 0u) << "a second press is ignored";
  EXPECT_TRUE(chain.IsCurrent(run));
  EXPECT_TRUE(chain.End(run));
  EXPECT_FALSE(g.overlayNode->activeSelf());
  EXPECT_FALSE(chain.End(run)) << "an answer after the end does nothing";
  EXPECT_NE(chain.Begin(*g.owner, &overlay), 0u) << "and a new run may begin";
}

TEST(OnlineChain, TheTimeOutEndsTheRunAndDropsItsLateAnswer) {
  ChainGame g;
  WaitOverlay overlay(g.overlayNode);
  Chain chain("cloud save");
  int timedOut = 0;
  const std::uint64_t run = chain.Begin(*g.owner, &overlay, [&] { ++timedOut; });
  // The two steps straddle the limit: 0.1 s before it nothing has happened yet, and 0.1 s past it
  // the run is over.
  g.harness.Advance(Chain::kTimeOutSeconds - 0.1);
  EXPECT_TRUE(g.overlayNode->activeSelf());
  EXPECT_EQ(timedOut, 0);
  g.harness.Advance(0.2);
  EXPECT_FALSE(g.overlayNode->activeSelf());
  EXPECT_EQ(timedOut, 1);
  EXPECT_FALSE(chain.IsCurrent(run));
  // The time-out has already made the id stale, so End answers false, which is how a late answer
  // learns that it must be dropped.
  EXPECT_FALSE(chain.End(run));
  EXPECT_TRUE(g.harness.Logged("cloud save got no answer within 15 s"));
}

TEST(OnlineChain, TwoChainsShareTheOverlayAndRestartReplacesARun) {
  ChainGame g;
  WaitOverlay overlay(g.overlayNode);
  Chain first("ranking list");
  Chain second("mail claim");
  const std::uint64_t a = first.Begin(*g.owner, &overlay);
  const std::uint64_t b = second.Begin(*g.owner, &overlay);
  EXPECT_TRUE(first.End(a));
  EXPECT_TRUE(g.overlayNode->activeSelf()) << "the other chain still waits";
  // Restart gives up the hold of run b as it takes one for run c, so the count stays at 1. Were
  // b's hold kept, it would be 2 and Cancel would not bring the overlay down.
  const std::uint64_t c = second.Restart(*g.owner, &overlay);
  EXPECT_FALSE(second.IsCurrent(b));
  EXPECT_EQ(overlay.holders(), 1);
  second.Cancel();
  EXPECT_FALSE(second.IsCurrent(c));
  EXPECT_FALSE(g.overlayNode->activeSelf());
}

}  // namespace
}  // namespace online
