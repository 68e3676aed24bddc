/*
 * Reads and writes a page image as a chain of levels, each half the size of the one before, cut
 * into bands of rows that are separate zstd frames. The header holds the size of the first level,
 * the counts and the byte length of each band; the other sizes and all offsets are derived from
 * these. parseHeader() checks the header against the file's size, and bandsOf() then turns it into
 * positions. decode() fills whole surfaces on several threads, while stream() passes single bands
 * to a sink. write() must cut and halve exactly as the reading side does.
 */
#include "engine/assets/PageFile.h"

#include <zstd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "engine/assets/AssetError.h"

namespace engine {

namespace {

// The magic and four 32-bit numbers: width, height, levels and rows per band. The band lengths
// follow.
constexpr std::size_t kFixedBytes = PageFile::kMagic.size() + 4 * 4;

// Lowest byte first, whatever the machine: 01 02 00 00 gives 1 + 2 * 256 = 513. The bytes are read
// as unsigned so that 0x80 and above stay positive, and the top one is widened before its shift.
// The caller makes sure that four bytes are there.
std::uint32_t u32At(std::string_view bytes, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xff));
}

// Rounds up and stops at 1: a side of 5 goes 5, 3, 2, 1, 1. parseHeader() repeats this rule on
// unsigned values, and the two must agree.
int halved(int side) { return std::max(1, (side + 1) / 2); }

// Where one band's rows lie, in its level and in the file.
struct Band {
  int level = 0, firstRow = 0, rows = 0;
  std::size_t at = 0, bytes = 0;
};

// The width and height of every level, largest first.
std::vector<std::pair<int, int>> levelSizes(const PageFile& page) {
  // A 5x2 page with three levels gives 5x2, 3x1 and 2x1.
  std::vector<std::pair<int, int>> sizes;
  for (int i = 0, w = page.width, h = page.height; i < page.levels; ++i, w = halved(w), h = halved(h))
    sizes.emplace_back(w, h);
  return sizes;
}

// The bands of every level in file order, as many as the header lists.
std::vector<Band> bandsOf(const PageFile& page) {
  std::vector<Band> bands;
  bands.reserve(page.bandBytes.size());
  // Frames lie back to back behind the header, so each offset is the sum of the lengths before it.
  std::size_t at = page.headerBytes;
  int h = page.height;
  for (int level = 0; level < page.levels; ++level, h = halved(h))
    for (int y = 0; y < h; y += page.bandRows) {
      // bands.size() is the index of the band about to be added. It stays within bandBytes because
      // parseHeader() counted the bands by the same loops.
      const std::size_t bytes = page.bandBytes[bands.size()];
      // The last band of a level may be short: 10 rows in bands of 4 give 4, 4 and 2.
      bands.push_back({level, y, std::min(page.bandRows, h - y), at, bytes});
      at += bytes;
    }
  return bands;
}

// The header from its first bytes; `fileSize` checks the bands' total.
PageFile parseHeader(std::string_view bytes, std::uintmax_t fileSize, const std::string& file) {
  if (bytes.size() < kFixedBytes || bytes.substr(0, PageFile::kMagic.size()) != PageFile::kMagic)
    throw AssetError(file + ": not a page file");
  const std::size_t at = PageFile::kMagic.size();
  const std::uint32_t w = u32At(bytes, at), h = u32At(bytes, at + 4), levels = u32At(bytes, at + 8),
                      bandRows = u32At(bytes, at + 12);
  if (w < 1 || h < 1 || w > PageFile::kMaxSide || h > PageFile::kMaxSide)
    throw AssetError(file + ": page size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
  if (levels < 1 || levels > PageFile::kMaxLevels)
    throw AssetError(file + ": " + std::to_string(levels) + " levels");
  // Has to precede the count below, which divides by bandRows.
  if (bandRows < 1 || bandRows > PageFile::kMaxSide)
    throw AssetError(file + ": " + std::to_string(bandRows) + " rows a band");
  std::uint32_t count = 0;
  // Divides rounding up: heights 10 and 5 in bands of 4 give 3 + 2 = 5 bands.
  for (std::uint32_t level = 0, lh = h; level < levels; ++level, lh = std::max(1u, (lh + 1) / 2))
    count += (lh + bandRows - 1) / bandRows;
  // The limit also lets read() fetch the longest possible header in one go.
  if (count > PageFile::kMaxBands) throw AssetError(file + ": " + std::to_string(count) + " bands");
  PageFile page;
  page.width = static_cast<int>(w);
  page.height = static_cast<int>(h);
  page.levels = static_cast<int>(levels);
  page.bandRows = static_cast<int>(bandRows);
  page.headerBytes = kFixedBytes + 4 * std::size_t{count};
  if (bytes.size() < page.headerBytes) throw AssetError(file + ": cut short in its header");
  // Summed in a wide type and compared for equality: when it matches, every band offset that
  // bandsOf() works out lies inside the file.
  std::uintmax_t total = page.headerBytes;
  for (std::uint32_t i = 0; i < count; ++i) {
    page.bandBytes.push_back(u32At(bytes, kFixedBytes + 4 * i));
    total += page.bandBytes.back();
  }
  if (total != fileSize)
    throw AssetError(file + ": its levels hold " + std::to_string(total) + " bytes, the file " +
                     std::to_string(fileSize));
  return page;
}

// Decompresses band `b` of a level `levelW` x `levelH` into `into`, its
// rows packed; throws AssetError naming the file when the band holds other
// rows or is damaged.
void decompressBand(ZSTD_DCtx* dctx, std::string_view wholeFile, const Band& b, int levelW, int levelH,
                    void* into, const std::string& file) {
  const std::string name = ": level " + std::to_string(b.level);
  // The context is checked here rather than where it is made, so that in decode() the error is
  // thrown inside a worker's try block.
  if (!dctx) throw AssetError(file + name + ": no room to decompress it");
  const std::size_t want =
      std::size_t{4} * static_cast<std::size_t>(levelW) * static_cast<std::size_t>(b.rows);
  const char* frame = wholeFile.data() + b.at;
  // Compares the size the frame declares before anything is written. A frame with no declared size
  // or a broken header yields a special value that does not match either.
  if (ZSTD_getFrameContentSize(frame, b.bytes) != want)
    throw AssetError(file + name + " is not " + std::to_string(levelW) + "x" + std::to_string(levelH));
  // `want` is also the capacity, so a frame that holds more than it declares gives an error
  // instead of running past `into`.
  const std::size_t got = ZSTD_decompressDCtx(dctx, into, want, frame, b.bytes);
  if (ZSTD_isError(got) || got != want)
    throw AssetError(file + name + " is damaged" +
                     (ZSTD_isError(got) ? std::string(": ") + ZSTD_getErrorName(got) : std::string()));
}

using DCtxPtr = std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)>;

std::uintmax_t sizeOf(const std::filesystem::path& path, const std::string& file) {
  std::error_code err;
  const std::uintmax_t size = std::filesystem::file_size(path, err);
  if (err) throw AssetError(file + ": cannot read its size");
  return size;
}

}  // namespace

PageFile PageFile::parse(std::string_view wholeFile, const std::string& file) {
  return parseHeader(wholeFile, wholeFile.size(), file);
}

PageFile PageFile::read(const std::filesystem::path& path, const std::string& file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(file + ": cannot open");
  // Room for the longest header allowed. A smaller file just fills less of it, and parseHeader()
  // checks the length that was really read.
  std::string head(kFixedBytes + 4 * kMaxBands, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return parseHeader(head, sizeOf(path, file), file);
}

std::vector<SurfacePtr> PageFile::decode(std::string_view wholeFile, const std::string& file, int threads,
                                         const BandDone& eachBand) {
  const PageFile page = parse(wholeFile, file);
  // Every level's room is made here: the helpers only fill it.
  std::vector<SurfacePtr> levels;
  for (const auto& [w, h] : levelSizes(page)) {
    levels.emplace_back(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!levels.back()) throw AssetError(file + ": cannot allocate its pixels: " + SDL_GetError());
  }
  const std::vector<Band> bands = bandsOf(page);

  // The index of the next band to take. Each fetch_add gives a band to exactly one thread, and
  // bands cover separate rows, so the pixels need no lock.
  std::atomic<std::size_t> next{0};
  std::mutex failing;
  std::exception_ptr failure;
  const auto work = [&] {
    // One context per thread, as a zstd context cannot serve two decompressions at once.
    const DCtxPtr dctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
    for (std::size_t i; (i = next.fetch_add(1)) < bands.size();) {
      try {
        const Band& b = bands[i];
        SDL_Surface& level = *levels[static_cast<std::size_t>(b.level)];
        // Rows are packed: an RGBA32 surface's pitch is its width times four.
        auto* rows = static_cast<char*>(level.pixels) + static_cast<std::size_t>(b.firstRow) * level.pitch;
        decompressBand(dctx.get(), wholeFile, b, level.w, level.h, rows, file);
        // Runs on the thread that decoded the band, so calls may overlap and come in any order. An
        // exception from it ends the decoding like a damaged band.
        if (eachBand) eachBand(&level, b.firstRow, b.rows);
      } catch (...) {
        const std::lock_guard lock(failing);
        // Only the first failure is kept; later ones are dropped.
        if (!failure) failure = std::current_exception();
        next = bands.size();  // the other threads stop at their next band
      }
    }
  };
  std::vector<std::future<void>> helpers;
  // The calling thread does a share too, so it counts as one: 4 threads and 10 bands start 3
  // helpers, 4 threads and 2 bands start 1, and a count of 1 or less starts none.
  for (int i = 1; i < std::min<int>(threads, static_cast<int>(bands.size())); ++i) {
    try {
      helpers.push_back(std::async(std::launch::async, work));
    } catch (const std::system_error&) {
      break;  // no more threads to be had: fewer do the work
    }
  }
  work();
  // Once every helper has been waited for, `failure` can be read without the lock.
  for (auto& h : helpers) h.get();
  if (failure) std::rethrow_exception(failure);
  return levels;
}

std::vector<SurfacePtr> PageFile::load(const std::filesystem::path& path, const std::string& file,
                                       int threads, const BandDone& eachBand) {
  // The bytes are a temporary that lasts until decode() returns, by which time its helpers have
  // finished.
  return decode(readAll(path, file), file, threads, eachBand);
}

std::string PageFile::readAll(const std::filesystem::path& path, const std::string& file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(file + ": cannot open");
  const std::uintmax_t size = sizeOf(path, file);
  // Sized once: a page read by growing would briefly hold it twice.
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) throw AssetError(file + ": cannot read");
  return bytes;
}

void PageFile::stream(std::string_view wholeFile, const std::string& file, int firstLevel, int lastLevel,
                      const BandSink& sink) const {
  // Works on the calling thread alone, in file order. `wholeFile` must be the file this header was
  // read from, since the offsets are taken from the header and not checked again.
  const DCtxPtr dctx(ZSTD_createDCtx(), ZSTD_freeDCtx);
  std::vector<std::uint8_t> room;
  const std::vector<std::pair<int, int>> sizes = levelSizes(*this);
  for (const Band& b : bandsOf(*this)) {
    // Bands of other levels are skipped without being decompressed; their lengths have already
    // gone into the offsets.
    if (b.level < firstLevel || b.level > lastLevel) continue;
    const auto [w, h] = sizes[static_cast<std::size_t>(b.level)];
    // The first band is the widest and tallest: the room is made once.
    room.resize(std::max(room.size(),
                         std::size_t{4} * static_cast<std::size_t>(w) * static_cast<std::size_t>(b.rows)));
    decompressBand(dctx.get(), wholeFile, b, w, h, room.data(), file);
    // The pixels lie in a buffer that the next band overwrites, so the sink has to use or copy
    // them before it returns.
    sink({b.level, w, h, b.firstRow, b.rows, room.data()});
  }
}

void PageFile::write(const std::filesystem::path& path, const std::vector<const SDL_Surface*>& levels,
                     int compression, int bandRows) {
  const std::string name = path.string();
  if (levels.empty() || levels.size() > kMaxLevels)
    throw AssetError(name + ": cannot write that many levels");
  if (bandRows < 1) throw AssetError(name + ": a band needs a row");
  // Built side by side: each band adds its length to the header and its frame to the body, in the
  // order bandsOf() walks them.
  std::string header(kMagic), body;
  putU32(header, static_cast<std::uint32_t>(levels[0]->w));
  putU32(header, static_cast<std::uint32_t>(levels[0]->h));
  putU32(header, static_cast<std::uint32_t>(levels.size()));
  putU32(header, static_cast<std::uint32_t>(bandRows));
  // A checksum in every frame: a damaged band is refused, not drawn.
  const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> cctx(ZSTD_createCCtx(), ZSTD_freeCCtx);
  if (!cctx || ZSTD_isError(ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_compressionLevel, compression)) ||
      ZSTD_isError(ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_checksumFlag, 1)))
    throw AssetError(name + ": cannot set up the compressor");
  int w = levels[0]->w, h = levels[0]->h;
  for (const SDL_Surface* s : levels) {
    // Only the first level's size is stored, so a level of any other size than the halving gives
    // could not be read back.
    if (s->w != w || s->h != h || s->format->format != SDL_PIXELFORMAT_RGBA32 || s->pitch != w * 4)
      throw AssetError(name + ": levels must be packed RGBA32, each half the one before");
    for (int y = 0; y < h; y += bandRows) {
      const std::size_t raw =
          static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(std::min(bandRows, h - y));
      // The worst-case size for this many bytes, so data that does not compress still fits; only
      // the n bytes used are appended.
      std::string frame(ZSTD_compressBound(raw), '\0');
      const std::size_t n =
          ZSTD_compress2(cctx.get(), frame.data(), frame.size(),
                         static_cast<const char*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch, raw);
      if (ZSTD_isError(n)) throw AssetError(name + ": cannot compress: " + ZSTD_getErrorName(n));
      putU32(header, static_cast<std::uint32_t>(n));
      body.append(frame.data(), n);
    }
    w = halved(w);
    h = halved(h);
  }
  // Past the fixed part the header holds four bytes per band, which gives the number of bands.
  if ((header.size() - kFixedBytes) / 4 > kMaxBands) throw AssetError(name + ": too many bands");
  // Written beside the target and renamed at the end, so an error thrown before that leaves the
  // file at `path` as it was.
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    if (!out) throw AssetError(temp.string() + ": cannot write");
  }
  // The stream was closed at the end of the block above, so its buffer is flushed before the file
  // takes its final name.
  std::filesystem::rename(temp, path);
}

}  // namespace engine
