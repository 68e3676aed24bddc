#include "engine/assets/PageFile.h"

#include <zstd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/assets/AssetError.h"

namespace engine {

namespace {

constexpr std::size_t kFixedBytes = PageFile::kMagic.size() + 3 * 4;

std::uint32_t u32At(std::string_view bytes, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void putU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i) & 0xff));
}

int halved(int side) { return std::max(1, (side + 1) / 2); }

// The header from its first bytes; `fileSize` checks the levels' total.
PageFile parseHeader(std::string_view bytes, std::uintmax_t fileSize, const std::string& file) {
  if (bytes.size() < kFixedBytes || bytes.substr(0, PageFile::kMagic.size()) != PageFile::kMagic)
    throw AssetError(file + ": not a page file");
  const std::size_t at = PageFile::kMagic.size();
  const std::uint32_t w = u32At(bytes, at), h = u32At(bytes, at + 4), levels = u32At(bytes, at + 8);
  if (w < 1 || h < 1 || w > PageFile::kMaxSide || h > PageFile::kMaxSide)
    throw AssetError(file + ": page size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
  if (levels < 1 || levels > PageFile::kMaxLevels)
    throw AssetError(file + ": " + std::to_string(levels) + " levels");
  PageFile page;
  page.width = static_cast<int>(w);
  page.height = static_cast<int>(h);
  page.headerBytes = kFixedBytes + 4 * levels;
  if (bytes.size() < page.headerBytes) throw AssetError(file + ": cut short in its header");
  std::uintmax_t total = page.headerBytes;
  for (std::uint32_t i = 0; i < levels; ++i) {
    page.levelBytes.push_back(u32At(bytes, kFixedBytes + 4 * i));
    total += page.levelBytes.back();
  }
  if (total != fileSize)
    throw AssetError(file + ": its levels hold " + std::to_string(total) + " bytes, the file " +
                     std::to_string(fileSize));
  return page;
}

}  // namespace

PageFile PageFile::parse(std::string_view wholeFile, const std::string& file) {
  return parseHeader(wholeFile, wholeFile.size(), file);
}

PageFile PageFile::read(const std::filesystem::path& path, const std::string& file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(file + ": cannot open");
  std::string head(kFixedBytes + 4 * kMaxLevels, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  std::error_code err;
  const std::uintmax_t size = std::filesystem::file_size(path, err);
  if (err) throw AssetError(file + ": cannot read its size");
  return parseHeader(head, size, file);
}

std::vector<SurfacePtr> PageFile::decode(std::string_view wholeFile, const std::string& file) {
  const PageFile page = parse(wholeFile, file);
  std::vector<SurfacePtr> levels;
  std::size_t at = page.headerBytes;
  int w = page.width, h = page.height;
  for (std::size_t i = 0; i < page.levelBytes.size(); ++i) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!s) throw AssetError(file + ": cannot allocate its pixels: " + SDL_GetError());
    const std::size_t want = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    const char* frame = wholeFile.data() + at;
    const std::size_t frameBytes = page.levelBytes[i];
    if (ZSTD_getFrameContentSize(frame, frameBytes) != want)
      throw AssetError(file + ": level " + std::to_string(i) + " is not " + std::to_string(w) + "x" +
                       std::to_string(h));
    // Rows are packed: an RGBA32 surface's pitch is its width times four.
    const std::size_t got = ZSTD_decompress(s->pixels, want, frame, frameBytes);
    if (ZSTD_isError(got) || got != want)
      throw AssetError(file + ": level " + std::to_string(i) + " is damaged" +
                       (ZSTD_isError(got) ? std::string(": ") + ZSTD_getErrorName(got) : std::string()));
    levels.push_back(std::move(s));
    at += frameBytes;
    w = halved(w);
    h = halved(h);
  }
  return levels;
}

std::vector<SurfacePtr> PageFile::load(const std::filesystem::path& path, const std::string& file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(file + ": cannot open");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw AssetError(file + ": cannot read");
  return decode(bytes, file);
}

void PageFile::write(const std::filesystem::path& path, const std::vector<const SDL_Surface*>& levels,
                     int compression) {
  const std::string name = path.string();
  if (levels.empty() || levels.size() > kMaxLevels)
    throw AssetError(name + ": cannot write that many levels");
  std::string header(kMagic), body;
  putU32(header, static_cast<std::uint32_t>(levels[0]->w));
  putU32(header, static_cast<std::uint32_t>(levels[0]->h));
  putU32(header, static_cast<std::uint32_t>(levels.size()));
  // A checksum in every frame: a damaged level is refused, not drawn.
  const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> cctx(ZSTD_createCCtx(), ZSTD_freeCCtx);
  if (!cctx || ZSTD_isError(ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_compressionLevel, compression)) ||
      ZSTD_isError(ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_checksumFlag, 1)))
    throw AssetError(name + ": cannot set up the compressor");
  int w = levels[0]->w, h = levels[0]->h;
  for (const SDL_Surface* s : levels) {
    if (s->w != w || s->h != h || s->format->format != SDL_PIXELFORMAT_RGBA32 || s->pitch != w * 4)
      throw AssetError(name + ": levels must be packed RGBA32, each half the one before");
    const std::size_t raw = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    std::string frame(ZSTD_compressBound(raw), '\0');
    const std::size_t n = ZSTD_compress2(cctx.get(), frame.data(), frame.size(), s->pixels, raw);
    if (ZSTD_isError(n)) throw AssetError(name + ": cannot compress: " + ZSTD_getErrorName(n));
    putU32(header, static_cast<std::uint32_t>(n));
    body.append(frame.data(), n);
    w = halved(w);
    h = halved(h);
  }
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(header.data(), static_cast<std::streamsize>(header.size()));
    out.write(body.data(), static_cast<std::streamsize>(body.size()));
    if (!out) throw AssetError(temp.string() + ": cannot write");
  }
  std::filesystem::rename(temp, path);
}

}  // namespace engine
