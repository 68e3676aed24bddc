/*
 * Converts an atlas map between its text form and AtlasMap. parse() takes one line at a time,
 * splits it at white space and picks the entry kind by the first word; a LineParser made for that
 * line checks the numbers and puts the source name and line number into each error. Pages are
 * numbered as they appear, so a page must be declared before a region refers to it, and write()
 * keeps to that order.
 */
#include "engine/assets/AtlasMap.h"

#include <charconv>
#include <fstream>
#include <istream>
#include <ostream>
#include <set>
#include <sstream>

#include "engine/assets/AssetError.h"
#include "engine/core/DecimalText.h"
#include "engine/core/QuotedText.h"

namespace engine {

namespace {

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The number must fill the whole word: "12" passes, "12px" stops at the p and fails, and a value
// too large for the type fails as well.
template <typename T>
bool parseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

class LineParser {
 public:
  LineParser(const std::string& source, int line) : source_(source), line_(line) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw AssetError(source_ + ":" + std::to_string(line_) + ": " + what);
  }

  int integer(const std::string& text, const char* field, int min) const {
    int v = 0;
    if (!parseNumber(text, v) || v < min) fail(std::string("bad ") + field + " " + quotedExcerpt(text));
    return v;
  }

  // <page> <x> <y> <w> <h> from words[at].
  AtlasRegion rectangle(const std::vector<std::string>& words, std::size_t at, std::size_t pages) const {
    // Reads five words without checking that they exist; parse() compares the word count first.
    AtlasRegion r;
    r.page = integer(words[at], "page", 0);
    // `pages` counts the declarations so far: after two page lines, 0 and 1 are accepted and 2 is
    // refused.
    if (r.page >= static_cast<int>(pages)) fail("page " + words[at] + " is not declared above");
    r.x = integer(words[at + 1], "x", 0);
    r.y = integer(words[at + 2], "y", 0);
    r.w = integer(words[at + 3], "width", 1);
    r.h = integer(words[at + 4], "height", 1);
    r.line = line_;
    return r;
  }

  double within(const std::string& text, const char* field, double min, double max) const {
    double v = 0;
    // Put as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!decimal::readWhole(text, v) || !(v >= min && v <= max))
      fail(std::string("bad ") + field + " " + quotedExcerpt(text) + " (from " + decimal::shortest(min) +
           " to " + decimal::shortest(max) + ")");
    return v;
  }

 private:
  // Held by reference, so the name must outlive the parser, which lasts for one line of parse().
  const std::string& source_;
  int line_;
};

}  // namespace

AtlasMap AtlasMap::parse(std::istream& in, const std::string& source) {
  AtlasMap map;
  std::set<std::string> seen;
  int lineNo = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    const auto words = splitWords(line);
    // Words are never empty, so the first has a character to test. A # further along the line is
    // an ordinary word.
    if (words.empty() || words[0][0] == '#') continue;
    LineParser p(source, lineNo);
    if (words[0] == "page") {
      if (words.size() != 2) p.fail("expected 'page <file>'");
      map.pages.push_back(words[1]);
    } else if (words[0] == "tex") {
      if (words.size() != 8) p.fail("expected 'tex <name> <page> <x> <y> <w> <h> <density>'");
      AtlasRegion r = p.rectangle(words, 2, map.pages.size());
      r.name = words[1];
      r.density = p.within(words[7], "density", kMinDensity, kMaxDensity);
      // Names are unique within a map, since textures are looked up by name alone.
      if (!seen.insert(r.name).second) p.fail("texture " + quotedExcerpt(r.name) + " listed twice");
      map.regions.push_back(std::move(r));
    } else if (words[0] == "white") {
      if (words.size() != 6) p.fail("expected 'white <page> <x> <y> <w> <h>'");
      map.whites.push_back(p.rectangle(words, 1, map.pages.size()));
    } else {
      p.fail("unknown entry " + quotedExcerpt(words[0]));
    }
  }
  return map;
}

AtlasMap AtlasMap::read(const std::filesystem::path& file, const std::string& source) {
  std::ifstream in(file);
  if (!in) throw AssetError(source + ": cannot open");
  return parse(in, source);
}

void AtlasMap::write(std::ostream& out) const {
  out << "# page <file> | tex <name> <page> <x> <y> <w> <h> <pixels per stage unit> | white <page> <x> <y> "
         "<w> "
         "<h>\n";
  // Pages go first and in index order, or parse() would refuse the regions that follow.
  for (const auto& page : pages) out << "page " << page << '\n';
  for (const auto& r : regions) {
    out << "tex " << r.name << ' ' << r.page << ' ' << r.x << ' ' << r.y << ' ' << r.w << ' ' << r.h << ' '
        << decimal::shortest(r.density) << '\n';
  }
  for (const auto& r : whites)
    out << "white " << r.page << ' ' << r.x << ' ' << r.y << ' ' << r.w << ' ' << r.h << '\n';
}

}  // namespace engine
