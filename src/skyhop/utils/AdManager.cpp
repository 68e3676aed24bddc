#include "skyhop/utils/AdManager.h"

namespace skyhop {

AdManager::AdManager(int lv) : lv(lv) { adBanner(); }

void AdManager::adBanner() {}

void AdManager::adBigAdd() {}

}  // namespace skyhop
