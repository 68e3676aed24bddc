#pragma once

namespace skyhop {

// The ads service of the game screen. Until the desktop ad layer exists it
// only keeps the edition flag; its operations make no request yet.
class AdManager {
 public:
  explicit AdManager(int lv);

  void adBanner();
  void adBigAdd();

  int lv;
};

}  // namespace skyhop
