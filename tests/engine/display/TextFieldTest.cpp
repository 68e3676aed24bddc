/*
 * Checks that a new field takes the font it is given, else the running app's default, else an
 * empty name.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/display/TextField.h"

namespace engine {
namespace {

TEST(TextField, AFieldThatNamesNoFontTakesTheAppsDefault) {
  EXPECT_EQ(TextField(10, 10, "no app").font, "");
  Runtime rt;
  rt.app.defaultFont = "House Sans";
  EXPECT_EQ(TextField(10, 10, "x").font, "House Sans");
  EXPECT_EQ(TextField(10, 10, "x", "Mono").font, "Mono");
}

}  // namespace
}  // namespace engine
