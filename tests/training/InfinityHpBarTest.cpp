/*
 * Feeds ShowInfinityHp pairs of HP texts and reads back the bar's fill and label. The scene holds
 * just an image node whose first child is the label. That node serves every case, so what one call
 * leaves is what the next one starts from.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Components.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/testing/GameHarness.h"
#include "training/InfinityRunEnd.h"

namespace training {
namespace {

// The endurance bar shows any HP it is handed without dividing by zero or leaving 0..1.
TEST(InfinityHpBar, FillStaysWithinTheBarAndTheTextReadsTheNumbers) {
  struct Case {
    const char* current;
    const char* maximum;
    float fill;
    const char* text;
  };
  engine::testing::GameHarness harness;
  engine::Node* bar = nullptr;
  harness.AddScene("Bar", [&bar](engine::Scene& scene) -> base::Status {
    bar = &scene.AddNode("InfiHP_Bar");
    bar->AddComponent<engine::Image>();
    bar->AddChild("InfiHP_Text").AddComponent<engine::TextLabel>();
    return base::Ok();
  });
  ASSERT_TRUE(harness.Load("Bar"));
  for (const Case& c : {
           // A current above the maximum fills the bar to 1.0 but keeps its number, 150/100; a
           // negative one reads as 0. A maximum of 0 gives an empty bar.
           Case{"50", "100", 0.5f, "50/100"},
           Case{"150", "100", 1.0f, "150/100"},
           Case{"-1", "100", 0.0f, "0/100"},
           Case{"0", "100", 0.0f, "0/100"},
           Case{"50", "0", 0.0f, "50/0"},
       }) {
    SCOPED_TRACE(std::string(c.current) + " of " + c.maximum);
    ShowInfinityHp(nullptr, bar, c.current, c.maximum);
    EXPECT_FLOAT_EQ(bar->GetComponent<engine::Image>()->fillAmount, c.fill);
    EXPECT_EQ(bar->GetChild(0)->GetComponent<engine::TextLabel>()->text, c.text);
  }

  // A text that is no number changes nothing.
  ShowInfinityHp(nullptr, bar, "lots", "100");
  // Both values are left over from 50 of 0, so that case must stay last.
  EXPECT_FLOAT_EQ(bar->GetComponent<engine::Image>()->fillAmount, 0.0f);
  EXPECT_EQ(bar->GetChild(0)->GetComponent<engine::TextLabel>()->text, "50/0");
}

}  // namespace
}  // namespace training
