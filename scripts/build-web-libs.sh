#!/usr/bin/env bash
# Builds SDL2, FreeType, SDL2_image, SDL2_ttf, SDL2_mixer and zstd for wasm
# from Debian's source packages, as static libraries under PREFIX. The
# toolchain's own ports download from the internet, so they are not used. A
# finished build leaves a stamp and is not rebuilt.
#   scripts/build-web-libs.sh WORKDIR
set -euo pipefail
work=$(realpath -m "${1:?usage: build-web-libs.sh WORKDIR}")
prefix=$work/prefix
stamp=$prefix/.built-v1
zstd_stamp=$prefix/.built-zstd-v1
[ -f "$stamp" ] && [ -f "$zstd_stamp" ] && exit 0
export NODE_PATH=/usr/share/nodejs
jobs=${JOBS:-2}
mkdir -p "$work/src" "$prefix"
cd "$work/src"
sources=(libsdl2 freetype libsdl2-image libsdl2-ttf libsdl2-mixer libzstd)
for s in "${sources[@]}"; do
  ls -d "$s"-[0-9]*/ >/dev/null 2>&1 || apt-get source -qq "$s" >/dev/null 2>&1 \
    || { echo "build-web-libs: apt-get source $s failed (is there a deb-src entry? run scripts/web-deps.sh)" >&2; exit 1; }
done
srcdir() { ls -d "$work/src/$1"-[0-9]*/ | head -1; }

common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)
build() {
  local name=$1 src=$2; shift 2
  echo "build-web-libs: $name"
  emcmake cmake -S "$src" -B "$work/build/$name" "${common[@]}" "$@" >"$work/$name.log" 2>&1 \
    || { tail -30 "$work/$name.log" >&2; exit 1; }
  cmake --build "$work/build/$name" -j "$jobs" >>"$work/$name.log" 2>&1 \
    && cmake --install "$work/build/$name" >>"$work/$name.log" 2>&1 \
    || { tail -30 "$work/$name.log" >&2; exit 1; }
}

# The atlas pages' decompressor.
if [ ! -f "$zstd_stamp" ]; then
  build zstd "$(srcdir libzstd)/build/cmake" -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_SHARED=OFF \
    -DZSTD_BUILD_STATIC=ON -DZSTD_BUILD_TESTS=OFF -DZSTD_MULTITHREAD_SUPPORT=OFF -DZSTD_LEGACY_SUPPORT=OFF
  touch "$zstd_stamp"
fi
[ -f "$stamp" ] && exit 0

build SDL2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype "$(srcdir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build SDL2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF
build SDL2_ttf "$(srcdir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
build SDL2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON
touch "$stamp"
