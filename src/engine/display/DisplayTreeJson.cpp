/*
 * Writes a display tree as nested JSON into a single string. document() opens the outer object
 * with the frame, clock and stage size, then hands the same string to append(), which writes a
 * node's fields and calls itself for each child. Since every level writes to that one string, an
 * object must stay open until its children are in it, and be closed right after.
 */
#include "engine/display/DisplayTreeJson.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/assets/Texture.h"
#include "engine/core/Json.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"

namespace engine {

namespace {

// In the order of the enumerations.
constexpr const char* kHAlignNames[] = {"left", "center", "right"};
constexpr const char* kVAlignNames[] = {"top", "center", "bottom"};

constexpr const char* kKindNames[] = {"container", "image", "quad", "text"};

}  // namespace

std::string DisplayTreeJson::ownerOf(const Node& n) {
  const char* mangled = typeid(n).name();
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter; on failure the
  // mangled name is used instead.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  const std::string full = status == 0 && demangled ? demangled.get() : mangled;
  if (full.starts_with("engine::")) return {};
  const auto last = full.rfind("::");
  // Keeps what follows the last "::", so game::ui::Panel gives "Panel".
  return last == std::string::npos ? full : full.substr(last + 2);
}

std::string DisplayTreeJson::textureKey(const std::string& textureName) {
  const auto dot = textureName.rfind('.');
  // Only the last extension goes: "a.b.png" gives "a.b". A name whose only dot comes first, such
  // as ".png", is kept whole, as cutting there would leave an empty key.
  return dot == std::string::npos || dot == 0 ? textureName : textureName.substr(0, dot);
}

std::string DisplayTreeJson::document(int64_t frame, int64_t clockMs, const Stage& stage) {
  std::string out;
  JsonObject doc(out);
  doc.integer("f", frame).integer("t", clockMs);
  std::string size;
  JsonObject(size).num("w", stage.width()).num("h", stage.height()).close();
  // The empty raw value writes just the key, so that append() can put the root object straight
  // after it.
  doc.raw("stage", size).raw("root", "");
  append(out, stage);
  doc.close();
  out += '\n';
  return out;
}

void DisplayTreeJson::append(std::string& out, const Node& n) {
  JsonObject o(out);
  o.str("kind", kKindNames[static_cast<int>(n.kind())]);
  if (const std::string owner = ownerOf(n); !owner.empty()) o.str("owner", owner);
  if (!n.name.empty()) o.str("name", n.name);
  o.num("x", n.x).num("y", n.y).num("pivotX", n.pivotX).num("pivotY", n.pivotY);
  o.num("scaleX", n.scaleX).num("scaleY", n.scaleY).num("rotation", n.rotation);
  o.num("skewX", n.skewX).num("skewY", n.skewY).num("alpha", n.alpha()).boolean("visible", n.visible);
  // The casts below rest on kind() alone, with no runtime check, so a node must be of the class
  // its kind stands for.
  if (n.kind() == Node::Kind::Image) {
    const auto* image = static_cast<const Image*>(&n);
    if (image->texture()) o.str("texture", textureKey(image->texture()->name));
    if (image->color != 0xffffff) o.integer("tint", image->color);
  } else if (n.kind() == Node::Kind::Quad) {
    const auto* quad = static_cast<const Quad*>(&n);
    o.num("w", quad->w).num("h", quad->h).integer("color", quad->color);
  } else if (n.kind() == Node::Kind::Text) {
    const auto* text = static_cast<const TextField*>(&n);
    o.str("text", text->text())
        .str("font", text->font)
        .num("size", text->fontSize)
        .integer("color", text->color);
    o.str("align", kHAlignNames[static_cast<int>(text->hAlign)])
        .str("valign", kVAlignNames[static_cast<int>(text->vAlign)]);
    o.boolean("bold", text->bold).boolean("underline", text->underline);
    o.num("w", text->boxWidth).num("h", text->boxHeight);
  }
  // Opens the array by hand; the children and the closing bracket then go directly to the string,
  // past the JsonObject, which therefore can't place the commas between them.
  o.raw("children", "[");
  bool first = true;
  for (const NodePtr& child : n.children()) {
    if (!first) out += ',';
    first = false;
    append(out, *child);
  }
  out += ']';
  o.close();
}

}  // namespace engine
