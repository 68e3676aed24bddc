/*
 * Writes small atlas and picture folders to a temporary directory and runs the loader over them
 * step by step. The fixture builds the folders, drives the queue and turns a thrown error into
 * text. Tests for good input check pages, regions, stage sizes, progress and when pixels are
 * decoded. The others damage one thing at a time and expect the message to name the file at fault,
 * with the line number where a map is wrong.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/assets/AssetLoader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AssetLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder named after the test keeps the tests of this fixture apart.
    root_ = fs::path(::testing::TempDir()) /
            ("assets_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since TearDown would not have run
    // then.
    fs::remove_all(root_);
    fs::create_directories(root_ / "lib/atlas");
    fs::create_directories(root_ / "lib/plain");
  }
  void TearDown() override { fs::remove_all(root_); }

  // The picture is blank, as most tests here depend on its size alone. A failed ASSERT leaves this
  // helper and marks the test failed, but the calling test carries on.
  void png(const std::string& rel, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SavePNG(s, (root_ / rel).string().c_str()), 0);
    SDL_FreeSurface(s);
  }
  void text(const std::string& rel, const std::string& content) { std::ofstream(root_ / rel) << content; }

  // Two atlas pages and one plain picture: three pages in all.
  void goodFolders() {
    png("lib/atlas/page0.png", 64, 32);
    png("lib/atlas/page1.png", 16, 16);
    // A tex line holds name, page index, x, y, width, height and pixels per stage unit. So a.png
    // is 20x10 pixels at 2 per unit, or 10x5 units, and page index 1 means the second page line.
    text("lib/atlas/atlas.map",
         "page page0.png\npage page1.png\n"
         "tex a.png 0 2 2 20 10 2\ntex howto_high 0 30 2 30 28 1.5\ntex b.png 1 0 0 16 16 4\n");
    png("lib/plain/c.png", 7, 5);
  }

  // Runs the queue as the app does, one step between frames.
  std::vector<double> loadAll(AssetLoader& loader) {
    std::vector<double> reports;
    loader.loadQueue([&](double f) { reports.push_back(f); });
    // The guard ends the loop after 100 steps, so a loader that never finishes fails a check
    // instead of hanging the run.
    for (int guard = 0; loader.step() && guard < 100; ++guard) {
    }
    return reports;
  }

  // Gives the message of the error that loading throws. The fallback text matches no expected
  // message, so a load that wrongly succeeds fails the caller's search and shows why.
  std::string failure(AssetLoader& loader) {
    try {
      loadAll(loader);
    } catch (const AssetError& err) {
      return err.what();
    }
    return "(no error)";
  }

  fs::path root_;
};

TEST_F(AssetLoaderTest, LoadsAtlasAndPlainFoldersOnePagePerStep) {
  goodFolders();
  AssetLoader loader(root_);
  loader.setLogging(true);
  loader.enqueue("lib/atlas");
  loader.enqueue("lib/plain");
  ::testing::internal::CaptureStderr();
  const auto reports = loadAll(loader);
  const std::string log = ::testing::internal::GetCapturedStderr();

  // Exact comparison of doubles works here because both sides come from the same division of page
  // number by page count.
  EXPECT_EQ(reports, (std::vector<double>{1.0 / 3, 2.0 / 3, 1.0}));
  EXPECT_EQ(log,
            "assets: loaded lib/atlas/page0.png (1/3)\n"
            "assets: loaded lib/atlas/page1.png (2/3)\n"
            "assets: loaded lib/plain/c.png (3/3)\n");
  // Stepping a finished queue is harmless and keeps saying there is nothing left.
  EXPECT_FALSE(loader.step());
  EXPECT_EQ(reports.size(), 3u) << "no report after the end";

  auto a = loader.texture("a.png"), h = loader.texture("howto_high"), c = loader.texture("c.png");
  ASSERT_TRUE(a && h && c);
  // Both textures are cut from page 0 and must share one page object, or the picture would be held
  // twice.
  EXPECT_EQ(a->page, h->page);
  EXPECT_NE(a->page, loader.texture("b.png")->page);
  EXPECT_EQ(a->page->file, "lib/atlas/page0.png");
  EXPECT_EQ(a->page->width(), 64);
  // The region is in page pixels, while width and height below are in stage units: 28 pixels at
  // 1.5 per unit make about 18.67.
  EXPECT_EQ(std::tie(h->region.x, h->region.y, h->region.w, h->region.h), std::make_tuple(30, 2, 30, 28));
  EXPECT_FLOAT_EQ(a->width, 10);
  EXPECT_FLOAT_EQ(h->height, 28 / 1.5f);
  EXPECT_FLOAT_EQ(c->width, 7);  // a plain picture is one pixel per unit
  EXPECT_EQ(loader.names(), (std::vector<std::string>{"a.png", "b.png", "c.png", "howto_high"}));
  // Names match exactly as the map spells them; no extension is added or dropped.
  EXPECT_EQ(loader.texture("howto_high.png"), nullptr);
}

// The half set gives the pixels, the full set the stage sizes; a window
// grown past the half set's reach gets the full set in the same textures.
TEST_F(AssetLoaderTest, HalfSetForSmallWindowsKeepsStageSizesAndGrowsInPlace) {
  goodFolders();
  fs::create_directories(root_ / "lib/atlas/half");
  fs::create_directories(root_ / "lib/plain/half");
  png("lib/atlas/half/page0.png", 40, 20);
  // Here b.png sits on page 0, though the full set has it on page 1: the two sets may be packed
  // differently, and textures are matched by name. Its 8 pixels at 2 per unit give the same 4
  // units as 16 at 4.
  text("lib/atlas/half/atlas.map",
       "page page0.png\n"
       "tex a.png 0 1 1 10 5 1\ntex howto_high 0 15 1 15 14 0.75\ntex b.png 0 30 0 8 8 2\n");
  // Half of 7x5 rounded up. Its own pixels would suggest a width of 4 or 8, so the expected 7 can
  // only come from the full set.
  png("lib/plain/half/c.png", 4, 3);
  AssetLoader loader(root_);
  // Must come before loading, as it decides which set the pages are read from.
  loader.setDensityNeeded(0.5);
  loader.enqueue("lib/atlas");
  loader.enqueue("lib/plain");
  // As many steps as the full set's pages: the game's frames stay the same.
  EXPECT_EQ(loadAll(loader), (std::vector<double>{1.0 / 3, 2.0 / 3, 1.0}));
  auto a = loader.texture("a.png"), h = loader.texture("howto_high"), c = loader.texture("c.png");
  ASSERT_TRUE(a && h && c);
  EXPECT_EQ(a->page->file, "lib/atlas/half/page0.png");
  EXPECT_EQ(a->page, loader.texture("b.png")->page);
  // Half the pixels over the same 10 units: the region shrinks and the stage size does not.
  EXPECT_EQ(a->region.w, 10);
  EXPECT_FLOAT_EQ(a->width, 10);
  EXPECT_FLOAT_EQ(h->height, 28 / 1.5f);
  EXPECT_EQ(c->page->file, "lib/plain/half/c.png");
  EXPECT_FLOAT_EQ(c->width, 7);

  loader.unload("c.png");
  loader.setDensityNeeded(0.8);
  // Raising the density starts the load of the full set by itself, with nothing enqueued again.
  EXPECT_TRUE(loader.loading());
  loadAll(loader);
  // Images that already hold the texture get the sharper page without fetching it again, because
  // the object is kept and its page and region are replaced.
  EXPECT_EQ(loader.texture("a.png"), a) << "the same texture, changed in place";
  EXPECT_EQ(a->page->file, "lib/atlas/page0.png");
  EXPECT_EQ(a->region.w, 20);
  EXPECT_FLOAT_EQ(a->width, 10);
  EXPECT_EQ(loader.texture("c.png"), nullptr) << "a texture let go stays gone";
}

TEST_F(AssetLoaderTest, HalfSetTextureUnknownToTheFullSetIsNamed) {
  goodFolders();
  fs::create_directories(root_ / "lib/atlas/half");
  png("lib/atlas/half/page0.png", 40, 20);
  text("lib/atlas/half/atlas.map", "page page0.png\ntex a.png 0 1 1 10 5 1\ntex extra.png 0 12 1 4 4 1\n");
  AssetLoader loader(root_);
  loader.setDensityNeeded(0.5);
  loader.enqueue("lib/atlas");
  const std::string what = failure(loader);
  EXPECT_NE(what.find("lib/atlas/half/atlas.map:3: texture 'extra.png'"), std::string::npos) << what;
}

// Decoded ahead on loading threads or when first asked for: the same pixels,
// let go and read again from the file; a damaged file names itself.
TEST_F(AssetLoaderTest, PixelsDecodedAheadOrWhenAskedAreTheSame) {
  goodFolders();
  {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    // Six different values, so a shifted or swapped pixel would show. The unsigned product wraps:
    // the second pixel is 0x100804020 cut to 0x00804020.
    for (int i = 0; i < 6; ++i) static_cast<uint32_t*>(s->pixels)[i] = 0x80402010u * (i + 1);
    ASSERT_EQ(IMG_SavePNG(s, (root_ / "lib/plain/d.png").string().c_str()), 0);
    SDL_FreeSurface(s);
  }
  // Steps by pitch and not by width, since SDL may pad rows. Pitch counts bytes, hence the
  // division by 4 for 32-bit pixels.
  auto pixelsOf = [](const SDL_Surface& s) {
    std::vector<uint32_t> out;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x)
        out.push_back(static_cast<const uint32_t*>(s.pixels)[y * s.pitch / 4 + x]);
    return out;
  };
  // Both modes are tried because partly transparent colours differ between them, and the two
  // loaders must agree in each.
  for (AlphaMode mode : {AlphaMode::Straight, AlphaMode::Premultiplied}) {
    AssetLoader ahead(root_), lazy(root_);
    ahead.decodeAhead(mode);
    for (AssetLoader* l : {&ahead, &lazy}) {
      l->enqueue("lib/atlas");
      l->enqueue("lib/plain");
      loadAll(*l);
    }
    TexturePage& page = *ahead.texture("d.png")->page;
    EXPECT_TRUE(page.holdsPixels());
    const auto first = pixelsOf(page.pixels(mode));
    EXPECT_EQ(first, pixelsOf(lazy.texture("d.png")->page->pixels(mode)));
    // Letting go drops the decoded copy; the next pixels call reads the file again, so the file
    // must still be there.
    page.releasePixels();
    EXPECT_FALSE(page.holdsPixels());
    EXPECT_EQ(pixelsOf(page.pixels(mode)), first);
  }

  // A good header and whole chunks over damaged data: found when decoded.
  std::string bytes;
  {
    std::ifstream in(root_ / "lib/plain/d.png", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // A PNG chunk's data follows its four-letter type, so this is the first byte of the compressed
  // picture.
  const std::size_t data = bytes.find("IDAT") + 4;
  ASSERT_LT(data + 8, bytes.size());
  // Eight bytes are replaced by eight, so the file's length and the chunk's stated length still
  // agree.
  bytes.replace(data, 8, 8, 'x');
  text("lib/plain/d.png", bytes);
  AssetLoader ahead(root_), lazy(root_);
  ahead.decodeAhead(AlphaMode::Premultiplied);
  ahead.enqueue("lib/plain");
  // Decoding ahead finds the damage while loading, so the load itself throws.
  EXPECT_NE(failure(ahead).find("lib/plain/d.png"), std::string::npos);
  lazy.enqueue("lib/plain");
  // Loading succeeds here because nothing has been decoded yet; the error waits for the first call
  // to pixels.
  loadAll(lazy);
  try {
    lazy.texture("d.png")->page->pixels(AlphaMode::Straight);
    FAIL() << "no error";
  } catch (const AssetError& err) {
    EXPECT_NE(std::string(err.what()).find("lib/plain/d.png"), std::string::npos) << err.what();
  }
}

// Each page decoded ahead is heard of once, a step before it loads (the
// first as its step begins), so its room on the GPU is made while it
// decodes; a page decoded only when drawn is not.
TEST_F(AssetLoaderTest, PagesDecodedAheadAreHeardOfAStepBeforeTheyLoad) {
  goodFolders();
  AssetLoader loader(root_);
  loader.decodeAhead(AlphaMode::Premultiplied);
  // The name is a texture's, but the effect is on its whole page: page 0, which a.png shares, is
  // left undecoded until drawn.
  loader.decodeWhenDrawn("howto_high");
  std::vector<std::string> heard;
  loader.whenPageComing([&](const std::shared_ptr<TexturePage>& p) { heard.push_back(p->file); });
  loader.enqueue("lib/plain");
  loader.enqueue("lib/atlas");
  loader.loadQueue({});
  // Starting the queue announces nothing; the first page is announced inside the first step.
  EXPECT_TRUE(heard.empty());
  std::vector<std::vector<std::string>> bySteps;
  while (loader.step()) bySteps.push_back(std::exchange(heard, {}));
  // The step that loads the last page returns false, so its entry is added after the loop.
  bySteps.push_back(heard);
  // Pages load in the order c.png, page0, page1. Step one announces c.png for itself and skips
  // page0, step two loads page0 and announces page1, and step three loads page1 with nothing left
  // to announce.
  EXPECT_EQ(bySteps,
            (std::vector<std::vector<std::string>>{{"lib/plain/c.png"}, {"lib/atlas/page1.png"}, {}}));
}

TEST_F(AssetLoaderTest, EmptyQueueReportsOneOnce) {
  AssetLoader loader(root_);
  // With no pages there is no fraction to work out, yet a caller waiting for 1.0 must still hear
  // it.
  EXPECT_EQ(loadAll(loader), std::vector<double>{1.0});
}

TEST_F(AssetLoaderTest, MissingPageNamesTheFile) {
  goodFolders();
  // The map still lists the page, so the loader expects a file that is gone.
  fs::remove(root_ / "lib/atlas/page1.png");
  AssetLoader loader(root_);
  loader.enqueue("lib/atlas");
  EXPECT_NE(failure(loader).find("lib/atlas/page1.png"), std::string::npos);
}

TEST_F(AssetLoaderTest, UndecodablePictureNamesTheFile) {
  text("lib/plain/broken.png", "not a png");
  AssetLoader loader(root_);
  loader.enqueue("lib/plain");
  EXPECT_NE(failure(loader).find("lib/plain/broken.png"), std::string::npos);
}

TEST_F(AssetLoaderTest, GarbledMapLineNamesFileAndLine) {
  goodFolders();
  text("lib/atlas/atlas.map", "page page0.png\ntex a.png 0 2 2 20 10 2\ntex b.png 0 2 2 twenty 10 2\n");
  AssetLoader loader(root_);
  loader.enqueue("lib/atlas");
  EXPECT_NE(failure(loader).find("lib/atlas/atlas.map:3:"), std::string::npos);
}

TEST_F(AssetLoaderTest, RegionOutsideItsPageNamesMapLine) {
  goodFolders();
  // The page is 64 pixels wide and the region runs from 50 to 70.
  text("lib/atlas/atlas.map", "page page0.png\ntex a.png 0 50 2 20 10 2\n");
  AssetLoader loader(root_);
  loader.enqueue("lib/atlas");
  const std::string what = failure(loader);
  EXPECT_NE(what.find("lib/atlas/atlas.map:2:"), std::string::npos) << what;
  EXPECT_NE(what.find("page0.png"), std::string::npos) << what;
}

TEST_F(AssetLoaderTest, RegionAtTheEndOfTheNumbersIsOutside) {
  goodFolders();
  // This x is the largest 32-bit int. Adding the width of 1 in that type would overflow, so a
  // check written as x + w against the page width could let the region through.
  text("lib/atlas/atlas.map", "page page0.png\ntex a.png 0 2147483647 2 1 10 2\n");
  AssetLoader loader(root_);
  loader.enqueue("lib/atlas");
  EXPECT_NE(failure(loader).find("lies outside"), std::string::npos);
}

// The header's claim is refused before the decoder reserves room for it.
// What the header or the chunks claim is refused before the decoder, which
// would reserve room for 30000x30000 pixels or read past the end for minutes.
TEST_F(AssetLoaderTest, PictureWhoseBytesLieIsRefusedUndecoded) {
  // One forged field: the offset to write at, the bytes to put there, and the words the error must
  // contain.
  struct Case {
    std::size_t at;
    std::string bytes;
    const char* says;
  };
  // Offset 16 is the width and height in a PNG header, and 0x7530 is 30000. Offset 33 comes after
  // the 8-byte signature and the 25-byte header chunk, so it is the length of the next chunk. The
  // strings are given a length because they contain zero bytes.
  const Case cases[] = {
      {16, std::string("\0\0\x75\x30\0\0\x75\x30", 8), "a picture of 30000x30000 pixels"},
      {33, std::string("\x80\0\0\x04", 4), "a chunk runs past the end of the file"},
  };
  for (const Case& c : cases) {
    // Written anew for each case, so that one lie does not carry over to the next.
    png("lib/plain/lying.png", 4, 4);
    // Opened for reading and writing, which overwrites in place; output alone would empty the file
    // first.
    std::fstream f(root_ / "lib/plain/lying.png", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(c.at));
    f.write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));
    // Flushes the forged bytes to disk before the loader reads them.
    f.close();
    AssetLoader loader(root_);
    loader.enqueue("lib/plain");
    const std::string what = failure(loader);
    EXPECT_NE(what.find(std::string("lib/plain/lying.png: cannot load: ") + c.says), std::string::npos)
        << what;
  }
}

TEST_F(AssetLoaderTest, MissingFolderIsNamed) {
  AssetLoader loader(root_);
  loader.enqueue("lib/nowhere");
  EXPECT_NE(failure(loader).find("lib/nowhere"), std::string::npos);
}

TEST_F(AssetLoaderTest, RequireListsEveryMissingName) {
  goodFolders();
  AssetLoader loader(root_);
  loader.enqueue("lib/atlas");
  loadAll(loader);
  EXPECT_NO_THROW(loader.require({"a.png", "howto_high"}));
  try {
    // The missing names are listed together in the order asked, and a.png, which is present, is
    // left out. One failed start thus tells everything that is absent.
    loader.require({"a.png", "nope.png", "howto_high.png"});
    FAIL();
  } catch (const AssetError& err) {
    EXPECT_NE(std::string(err.what()).find("nope.png, howto_high.png"), std::string::npos) << err.what();
  }
}

}  // namespace
}  // namespace engine
