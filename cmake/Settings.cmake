# Build settings compiled into one generated header. None of them is a secret.
set(SKYHOP_EDITION "ads" CACHE STRING "Edition: 'ads' (ad-supported) or 'full' (no ads)")
set_property(CACHE SKYHOP_EDITION PROPERTY STRINGS ads full)
if(SKYHOP_EDITION STREQUAL "ads")
  set(SKYHOP_LV 0)
elseif(SKYHOP_EDITION STREQUAL "full")
  set(SKYHOP_LV 1)
else()
  message(FATAL_ERROR "SKYHOP_EDITION must be 'ads' or 'full', not '${SKYHOP_EDITION}'")
endif()
set(SKYHOP_AD_ANDROID_BANNER "house-account/1000000001" CACHE STRING "Android banner ad unit")
set(SKYHOP_AD_ANDROID_FULL "house-account/1000000002" CACHE STRING "Android full-screen ad unit")
set(SKYHOP_AD_IOS_BANNER "house-account/1000000003" CACHE STRING "iOS banner ad unit")
set(SKYHOP_AD_IOS_FULL "house-account/1000000004" CACHE STRING "iOS full-screen ad unit")
set(SKYHOP_ANALYTICS_PROPERTY "XX-00000000-1" CACHE STRING "Analytics property identifier (empty: no analytics)")
set(SKYHOP_STUDIO_URL "https://example.org/skyhop" CACHE STRING "The studio's web site")
set(SKYHOP_MUSIC_URL "https://example.org/skyhop/music" CACHE STRING "The music artist's page")
# The values are pasted into C++ string literals: refuse anything that could end
# the literal, and web addresses that the browser call would refuse anyway.
foreach(setting SKYHOP_AD_ANDROID_BANNER SKYHOP_AD_ANDROID_FULL SKYHOP_AD_IOS_BANNER SKYHOP_AD_IOS_FULL
                SKYHOP_ANALYTICS_PROPERTY SKYHOP_STUDIO_URL SKYHOP_MUSIC_URL)
  if(${setting} MATCHES "[\"\\\n]")
    message(FATAL_ERROR "${setting} must not hold quotes, backslashes or line breaks")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/WebAddress.cmake)
# A cross build (the web edition) cannot run what it builds; the native build
# checks the same settings.
if(NOT CMAKE_CROSSCOMPILING)
  skyhop_check_web_addresses(SKYHOP_STUDIO_URL SKYHOP_MUSIC_URL)
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/BuildSettings.h @ONLY)
