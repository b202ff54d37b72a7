// A stand-in for a scene that has not been built yet: a test pattern that answers the keys.
#pragma once
#include <string>

#include "player/engine/LS_Base.h"

namespace qav {

// Colour bars and a marker that the direction keys move. Entering fades in from
// black (or cross-fades); Decision flashes the screen; Cancel erases and shows the
// picture again with the next transition type (1 to 19 in turn).
class TPlaceholderScene : public TLcfScene {
public:
  explicit TPlaceholderScene(std::string what) : what_(std::move(what)) {}
  void Reset() override;
  void Update() override;
  void Draw() override;
  const std::string& What() const { return what_; }
  int MarkerX() const { return x_; }
  int MarkerY() const { return y_; }

private:
  std::string what_;
  bool entered_ = false;
  int x_ = 152;
  int y_ = 112;
  int nextTransition_ = 1;
};

}  // namespace qav
