/*
 * Checks the banded page format by writing a small page of three levels to a temporary folder and
 * reading it back whole, streamed and through the asset loader. The fixture keeps the source
 * surfaces, and each result is compared with them. The second half takes the same file, changes
 * some of its bytes and expects both ways of decoding to refuse it with the file named. Header
 * fields are patched at fixed byte offsets, so those cases depend on the header's layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <numeric>
#include <utility>

#include "engine/assets/AssetError.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/PageFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Fills the surface as one run of bytes, which works because rows of 32-bit pixels have no gap
// between them. The i / 13 term keeps the pattern from repeating every 256 bytes, so a misplaced
// row or band shows up. Alpha varies too.
SurfacePtr patterned(int w, int h) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  auto* p = static_cast<uint8_t*>(s->pixels);
  for (int i = 0; i < w * h * 4; ++i) p[i] = static_cast<uint8_t>(i * 7 + i / 13);
  return s;
}

// A page of three levels, as the packer writes one.
std::vector<SurfacePtr> threeLevels() {
  // Halving rounds up: 37x20 gives 19x10, then 10x5. The widths differ, so a test can tell the
  // levels apart by width alone.
  std::vector<SurfacePtr> levels;
  levels.push_back(patterned(37, 20));
  levels.push_back(halvePixels(levels.back().get(), AlphaMode::Straight));
  levels.push_back(halvePixels(levels.back().get(), AlphaMode::Straight));
  return levels;
}

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a folder of its own, so tests run side by side do not overwrite each other's
    // page. The name of a parameterised test contains a slash, which makes this a nested path;
    // create_directories makes both parts.
    dir_ =
        fs::temp_directory_path() /
        ("skyhop_pagefile_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    levels_ = threeLevels();
    // Borrowed pointers: levels_ keeps owning the surfaces and must outlive the write.
    std::vector<const SDL_Surface*> raw;
    for (const auto& l : levels_) raw.push_back(l.get());
    // Bands of 3 rows: several a level, the last one short.
    PageFile::write(dir_ / "page0.page", raw, 3, 3);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  // What the file was made from, kept as the reference for every comparison of pixels.
  std::vector<SurfacePtr> levels_;
};

// On one thread or several, every band comes back as written, and each
// row of each level is handed on once.
TEST_F(PageFileTest, LevelsComeBackAsWrittenBandByBand) {
  const PageFile header = PageFile::read(dir_ / "page0.page", "page0.page");
  EXPECT_EQ(header.width, 37);
  EXPECT_EQ(header.height, 20);
  EXPECT_EQ(header.levels, 3);
  // Levels of 20, 10 and 5 rows in bands of 3 need 7, 4 and 2 bands, each count rounded up.
  EXPECT_EQ(header.bandBytes.size(), 7u + 4u + 2u);
  for (int threads : {1, 4}) {
    std::mutex mutex;
    std::map<int, std::vector<int>> rowsSeen;  // by level width
    const auto back = PageFile::load(dir_ / "page0.page", "page0.page", threads,
                                     [&](SDL_Surface* level, int firstRow, int rows) {
                                       // With several threads the callback may run on more than
                                       // one at once, and they share the map.
                                       const std::lock_guard lock(mutex);
                                       for (int y = firstRow; y < firstRow + rows; ++y)
                                         rowsSeen[level->w].push_back(y);
                                     });
    ASSERT_EQ(back.size(), levels_.size());
    for (size_t i = 0; i < back.size(); ++i) {
      ASSERT_EQ(back[i]->w, levels_[i]->w) << i;
      ASSERT_EQ(back[i]->h, levels_[i]->h) << i;
      EXPECT_EQ(std::memcmp(back[i]->pixels, levels_[i]->pixels, levels_[i]->w * levels_[i]->h * 4), 0)
          << threads << " threads, level " << i;
      std::vector<int>& rows = rowsSeen[back[i]->w];
      // Bands finish in no fixed order across threads, so the rows are sorted first. Comparing
      // them with 0 to h - 1 then catches a missing row as well as one handed on twice.
      std::sort(rows.begin(), rows.end());
      std::vector<int> each(static_cast<size_t>(back[i]->h));
      std::iota(each.begin(), each.end(), 0);
      EXPECT_EQ(rows, each) << threads << " threads, level " << i;
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "page0.page.tmp"));
}

// Streamed, the bands of the levels asked for come in file order, each
// row as written, and no other level's.
TEST_F(PageFileTest, StreamedBandsComeInOrderForTheLevelsAsked) {
  const std::string bytes = PageFile::readAll(dir_ / "page0.page", "page0.page");
  EXPECT_EQ(bytes, bytesOf(dir_ / "page0.page"));
  // The last pair asks for levels past the end of the page: 2 to 9 must give level 2 alone, as the
  // expected list below is cut off at 2.
  for (const auto& [first, last] : {std::pair{0, 2}, std::pair{1, 2}, std::pair{0, 0}, std::pair{2, 9}}) {
    std::vector<std::pair<int, int>> seen;  // level, row
    PageFile::parse(bytes, "page0.page")
        .stream(bytes, "page0.page", first, last, [&](const PageFile::DecodedBand& b) {
          const SDL_Surface& level = *levels_[static_cast<size_t>(b.level)];
          // A failed ASSERT in here leaves only this callback, not the test; the streaming goes on
          // with the next band.
          ASSERT_EQ(b.width, level.w);
          ASSERT_EQ(b.height, level.h);
          for (int y = b.firstRow; y < b.firstRow + b.rows; ++y) {
            seen.emplace_back(b.level, y);
            // Rows of a band are packed with no gap, counted from the band's own first row, while
            // the surface is stepped by its pitch.
            EXPECT_EQ(std::memcmp(b.pixels + (y - b.firstRow) * b.width * 4,
                                  static_cast<const uint8_t*>(level.pixels) + y * level.pitch, b.width * 4),
                      0)
                << "level " << b.level << " row " << y;
          }
        });
    std::vector<std::pair<int, int>> each;
    for (int l = first; l <= std::min(last, 2); ++l)
      for (int y = 0; y < levels_[static_cast<size_t>(l)]->h; ++y) each.emplace_back(l, y);
    // The list is not sorted, so this checks the order of the bands as well as their rows.
    EXPECT_EQ(seen, each) << first << " to " << last;
  }
}

// The loader takes its size from the header and hands the baked levels,
// premultiplied like the page, to whoever draws it.
TEST_F(PageFileTest, LoaderDecodesPageWithItsLevels) {
  // The temporary stream closes at the end of this statement, so the map is complete on disk
  // before the loader opens it.
  std::ofstream(dir_ / "atlas.map") << "page page0.page\ntex a.png 0 1 1 30 10 1\n";
  // The loader is rooted at the parent folder, and the test's own folder is queued by name, like a
  // library.
  AssetLoader loader(dir_.parent_path());
  loader.enqueue(dir_.filename().string());
  loader.loadQueue({});
  while (loader.step()) {
  }
  auto tex = loader.texture("a.png");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->page->width(), 37);
  const SDL_Surface& pixels = tex->page->pixels(AlphaMode::Premultiplied);
  const auto* p = static_cast<const uint8_t*>(pixels.pixels);
  const auto* q = static_cast<const uint8_t*>(levels_[0]->pixels);
  EXPECT_EQ(p[3], q[3]);
  // Premultiplying leaves alpha as it is and scales colour by alpha / 255; the 127 added first
  // makes the integer division round to the nearest value.
  EXPECT_EQ(p[0], (q[0] * q[3] + 127) / 255);
  const auto levels = tex->page->takeLevels(AlphaMode::Premultiplied);
  // Only the smaller levels are handed over, 19 and 10 pixels wide; the full size is read through
  // pixels().
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[1]->w, 10);
  EXPECT_TRUE(tex->page->takeLevels(AlphaMode::Premultiplied).empty()) << "handed over once";
}

// One way to spoil a page: apply edits the file's bytes in place, and says is a part of the
// message it must lead to.
struct Damage {
  const char* name;
  std::function<void(std::string&)> apply;
  const char* says;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from PageFileTest.
class DamagedPage : public PageFileTest, public ::testing::WithParamInterface<Damage> {};

// Each damaged page is refused with its file named, before any pixel is
// trusted: never a crash, never a page of the wrong size.
TEST_P(DamagedPage, IsRefusedNamingTheFile) {
  std::string bytes = bytesOf(dir_ / "page0.page");
  GetParam().apply(bytes);
  std::ofstream(dir_ / "page0.page", std::ios::binary | std::ios::trunc) << bytes;
  // Decoded whole on one thread or several, or streamed band by band.
  for (int threads : {1, 4, 0}) {
    try {
      // The first call that throws ends the attempt, so a case does not tell whether the header
      // check or the decoding found the damage.
      PageFile::read(dir_ / "page0.page", "lib/page0.page");
      if (threads) {
        PageFile::load(dir_ / "page0.page", "lib/page0.page", threads);
      } else {
        const std::string whole = PageFile::readAll(dir_ / "page0.page", "lib/page0.page");
        PageFile::parse(whole, "lib/page0.page").stream(whole, "lib/page0.page", 0, 2, [](const auto&) {});
      }
      FAIL() << "accepted";
    } catch (const AssetError& e) {
      const std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, so the message must begin
      // with the file's name.
      EXPECT_EQ(what.rfind("lib/page0.page: ", 0), 0u) << what;
      EXPECT_NE(what.find(GetParam().says), std::string::npos) << what;
    }
  }
}

// Writes v in little-endian order, lowest byte first: 8192 becomes 00 20 00 00. The string must
// already reach to at + 4.
void putU32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// BandsOfOtherRows makes the header imply 5 + 3 + 2 = 10 bands where the file has 13. A width of
// 38 still halves to 19 and 10, so level 0 alone disagrees with its pixels. The scrambled cases
// use XOR with a nonzero value, which changes the byte whatever it was. The names become parts of
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Pages, DamagedPage,
    ::testing::Values(
        Damage{"Empty", [](std::string& b) { b.clear(); }, "not a page file"},
        Damage{"OtherMagic", [](std::string& b) { b[0] = 'X'; }, "not a page file"},
        Damage{"HugeWidth", [](std::string& b) { putU32(b, 8, 100000); }, "out of range"},
        Damage{"ZeroHeight", [](std::string& b) { putU32(b, 12, 0); }, "out of range"},
        Damage{"NoLevels", [](std::string& b) { putU32(b, 16, 0); }, "0 levels"},
        Damage{"TooManyLevels", [](std::string& b) { putU32(b, 16, 99); }, "99 levels"},
        Damage{"NoRowsABand", [](std::string& b) { putU32(b, 20, 0); }, "0 rows a band"},
        Damage{"TooManyBands",
               [](std::string& b) {
                 // Levels of 8192, 4096 and 2048 rows at one row a band add up to 14336 bands.
                 putU32(b, 12, 8192);
                 putU32(b, 20, 1);
               },
               "14336 bands"},
        Damage{"BandsOfOtherRows", [](std::string& b) { putU32(b, 20, 4); }, "the file"},
        Damage{"CutShort", [](std::string& b) { b.resize(b.size() - 5); }, "the file"},
        Damage{"TrailingBytes", [](std::string& b) { b += "xx"; }, "the file"},
        Damage{"WiderThanItsPixels", [](std::string& b) { putU32(b, 8, 38); }, "level 0 is not"},
        Damage{"ScrambledLevel", [](std::string& b) { b[b.size() - 3] ^= 0x5a; }, "damaged"},
        Damage{"ScrambledFirstBand", [](std::string& b) { b[b.size() / 2] ^= 0x5a; }, "damaged"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
