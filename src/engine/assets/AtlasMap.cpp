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

  double within(const std::string& text, const char* field, double min, double max) const {
    double v = 0;
    if (!decimal::readWhole(text, v) || !(v >= min && v <= max))
      fail(std::string("bad ") + field + " " + quotedExcerpt(text) + " (from " + decimal::shortest(min) +
           " to " + decimal::shortest(max) + ")");
    return v;
  }

 private:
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
    if (words.empty() || words[0][0] == '#') continue;
    LineParser p(source, lineNo);
    if (words[0] == "page") {
      if (words.size() != 2) p.fail("expected 'page <file>'");
      map.pages.push_back(words[1]);
    } else if (words[0] == "tex") {
      if (words.size() != 8) p.fail("expected 'tex <name> <page> <x> <y> <w> <h> <density>'");
      AtlasRegion r;
      r.name = words[1];
      r.page = p.integer(words[2], "page", 0);
      if (r.page >= static_cast<int>(map.pages.size())) p.fail("page " + words[2] + " is not declared above");
      r.x = p.integer(words[3], "x", 0);
      r.y = p.integer(words[4], "y", 0);
      r.w = p.integer(words[5], "width", 1);
      r.h = p.integer(words[6], "height", 1);
      r.density = p.within(words[7], "density", kMinDensity, kMaxDensity);
      r.line = lineNo;
      if (!seen.insert(r.name).second) p.fail("texture " + quotedExcerpt(r.name) + " listed twice");
      map.regions.push_back(std::move(r));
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
  out << "# page <file> | tex <name> <page> <x> <y> <w> <h> <pixels per stage unit>\n";
  for (const auto& page : pages) out << "page " << page << '\n';
  for (const auto& r : regions) {
    out << "tex " << r.name << ' ' << r.page << ' ' << r.x << ' ' << r.y << ' ' << r.w << ' ' << r.h << ' '
        << decimal::shortest(r.density) << '\n';
  }
}

}  // namespace engine
