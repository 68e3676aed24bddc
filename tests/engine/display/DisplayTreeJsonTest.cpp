/*
 * Checks the JSON text written for a display tree. Most comparisons are with literal text, so the
 * order of the keys and the form of the numbers are checked too. A node is written with its
 * children nested inside it, and a document wraps the stage's tree together with the frame number,
 * the time and the stage size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Texture.h"
#include "engine/display/DisplayTreeJson.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"

namespace game_side {
// A game's own kind of container, as a character or a cut-in is.
class Anim_Crash_Test : public engine::Node {};
}  // namespace game_side

namespace engine {
namespace {

std::string json(const Node& n) {
  std::string out;
  DisplayTreeJson::append(out, n);
  return out;
}

TEST(DisplayTreeJson, LeavesCarryTheirLocalValuesExactlyAndWhatTheyDraw) {
  Quad quad(12.5, 3, 0x336699);
  quad.x = 0.1 + 0.2;  // the shortest text that reads back as this very double
  quad.rotation = -1.5707963267948966;
  quad.setAlpha(0.25);
  quad.visible = false;
  // Colours are written in decimal: 0x336699 is 51 * 65536 + 102 * 256 + 153 = 3368601. A node
  // without a name gets no "name" key, and a hidden node is still written.
  EXPECT_EQ(json(quad),
            R"({"kind":"quad","x":0.30000000000000004,"y":0,"pivotX":0,"pivotY":0,"scaleX":1,"scaleY":1,)"
            R"("rotation":-1.5707963267948966,"skewX":0,"skewY":0,"alpha":0.25,"visible":false,)"
            R"("w":12.5,"h":3,"color":3368601,"children":[]})");

  auto texture = std::make_shared<Texture>();
  // The extension is dropped in the output: "cartoon_zubaan.png" is written as "cartoon_zubaan".
  texture->name = "cartoon_zubaan.png";
  Image image(texture);
  image.name = "cartoon_zubaan";
  image.scaleX = 1.5727272727272728;
  EXPECT_EQ(
      json(image),
      R"({"kind":"image","name":"cartoon_zubaan","x":0,"y":0,"pivotX":0,"pivotY":0,)"
      R"("scaleX":1.5727272727272728,"scaleY":1,"rotation":0,"skewX":0,"skewY":0,"alpha":1,"visible":true,)"
      R"("texture":"cartoon_zubaan","children":[]})");
  // The tint is written once the colour is changed; the full text above has no such key. 0xff0000
  // is 255 * 65536 = 16711680.
  image.color = 0xff0000;
  EXPECT_NE(json(image).find(R"("texture":"cartoon_zubaan","tint":16711680,)"), std::string::npos);

  // The quotes inside the text must come out escaped, or the JSON string would end early.
  TextField text(230, 50, "TARGET \"1\"", "Arial Black", 45, 0x000000, true);
  text.hAlign = HAlign::Left;
  EXPECT_NE(
      json(text).find(R"("text":"TARGET \"1\"","font":"Arial Black","size":45,"color":0,"align":"left",)"
                      R"("valign":"center","bold":true,"underline":false,"w":230,"h":50,"children":[]})"),
      std::string::npos)
      << json(text);
}

TEST(DisplayTreeJson, ChildrenInDrawingOrderAndTheGameClassThatOwnsANode) {
  auto root = make<Node>();
  // The owner is the class name without its namespace, while the kind stays "container".
  auto cutin = make<game_side::Anim_Crash_Test>();
  auto first = make<Quad>(1, 1), second = make<Quad>(2, 2);
  first->name = "first";
  second->name = "second";
  cutin->addChild(first);
  cutin->addChild(second);
  root->addChild(cutin);
  const std::string out = json(*root);
  EXPECT_TRUE(out.starts_with(R"({"kind":"container","x":0,)")) << out;  // the engine's own: no owner
  EXPECT_NE(out.find(R"("children":[{"kind":"container","owner":"Anim_Crash_Test","x":0,)"),
            std::string::npos)
      << out;
  const auto a = out.find(R"("name":"first")"), b = out.find(R"("name":"second")");
  ASSERT_NE(a, std::string::npos);
  EXPECT_LT(a, b);
  // Each "]}" closes a child list and its node: the second quad, then the cut-in, then the root.
  EXPECT_TRUE(out.ends_with("]}]}]}")) << out;
}

TEST(DisplayTreeJson, DocumentNamesTheFrameClockAndStage) {
  auto stage = make<Stage>(Size{700, 400});
  const std::string doc = DisplayTreeJson::document(100, 3333, *stage);
  EXPECT_TRUE(doc.starts_with(R"({"f":100,"t":3333,"stage":{"w":700,"h":400},"root":{"kind":"container",)"))
      << doc;
  // The two braces close the root node and the document, and a newline ends the text.
  EXPECT_TRUE(doc.ends_with("}}\n")) << doc;
}

}  // namespace
}  // namespace engine
