/*
 * Adds a one-way switch to the shared distance row, relabelling it and recolouring all three
 * texts.
 */
#include "skyhop/screens/parts/meters/MeterNow.h"

namespace skyhop {

MeterNow::MeterNow(bool large) : DistanceMeter("SCORE:", large) {}

void MeterNow::broken() {
  if (broken_) return;
  broken_ = true;
  label_->setText("NEW RECORD");
  for (ShadowText* t : {label_.get(), value_.get(), unit_.get()}) t->setColor(kRecordColor);
}

}  // namespace skyhop
