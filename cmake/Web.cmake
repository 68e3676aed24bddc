# The web edition: SDL2 and its companions come built for wasm under
# SKYHOP_WEB_PREFIX (scripts/build-web-libs.sh). The toolchain's own ports
# would download them, so the static libraries are linked by path.
set(SKYHOP_WEB_PREFIX "" CACHE PATH "Where the wasm builds of SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and zstd are installed")
if(NOT EXISTS "${SKYHOP_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SKYHOP_WEB_PREFIX must hold the wasm libraries (lib/libSDL2.a); run make web")
endif()

function(skyhop_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM ARGN PREPEND "${SKYHOP_WEB_PREFIX}/lib/")
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}" INTERFACE_INCLUDE_DIRECTORIES
                                             "${SKYHOP_WEB_PREFIX}/include/SDL2;${SKYHOP_WEB_PREFIX}/include")
endfunction()
skyhop_web_library(SDL2::SDL2 libSDL2.a)
skyhop_web_library(SDL2_image::SDL2_image libSDL2_image.a)
skyhop_web_library(SDL2_mixer::SDL2_mixer libSDL2_mixer.a)
skyhop_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a libfreetype.a)
skyhop_web_library(zstd::libzstd_static libzstd.a)
set(SKYHOP_ZSTD zstd::libzstd_static)

# A missing asset throws; the page shows the game's own message.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Ahead of the toolchain's own SDL 1 compatibility headers, which it puts on
# the system path.
include_directories(BEFORE "${SKYHOP_WEB_PREFIX}/include/SDL2" "${SKYHOP_WEB_PREFIX}/include")
