// The screensaver's renderer: draws the saved scene each frame, spun about the chosen
// axes, with the fixed credit text.
#pragma once

#include <array>
#include <cstdint>

#include "render/Lumen.h"
#include "scene/Scene.h"

namespace orvel::saver {

class CXXX {
 public:
  // Creation sets OrthoExtents to -5, 5, 5, -5.
  explicit CXXX(Lumen& view);

  int32_t FontBase = 0;
  std::array<double, 4> OrthoExtents{};
  // The credit text in each frame; pictures of the spinning scene leave it out.
  bool DrawCredit = true;
  // The point the scene spins about: the origin, as the screensaver spins it, unless a
  // framed picture of the turn sets the scene's centre.
  std::array<double, 3> SpinCentre{0, 0, 0};

  void Init();
  void InitGL();
  void Draw();
  // The spin of this frame (mConstants' angle and axes about SpinCentre) on the matrix.
  void TurnBySpin();

  static constexpr int32_t kSubdivisions = 20;
  static constexpr const char* kCreditText = "]ZVN[TWiST";

 private:
  void DrawTables(const SceneRecord& s);

  Lumen& view_;
  Canvas& canvas_;
};

}  // namespace orvel::saver
