#pragma once

namespace training {

// The free artifact draw an artifact box opens into. The artifact gacha lives above the
// training loop, so the box is handed it when the scene is built.
class FreeArtifactDraw {
 public:
  // Draws one artifact and shows it; true when every artifact is complete and nothing was
  // drawn (the box then pays its consolation prize instead).
  virtual bool GatCha_Shop() = 0;

 protected:
  ~FreeArtifactDraw() = default;
};

}  // namespace training
