# skyhop_check_web_addresses(SETTING...): stops the configure when a setting
# holds an address the game would refuse to open, by running the game's own
# check on it, so a link never silently does nothing.
function(skyhop_check_web_addresses)
  set(values)
  foreach(setting ${ARGN})
    string(HEX "${${setting}}" hex)
    list(APPEND values "x${hex}")
  endforeach()
  try_run(refused compiled ${CMAKE_BINARY_DIR}/web-address-check ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WebAddressCheck.cpp
          CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src"
          CXX_STANDARD 20 CXX_STANDARD_REQUIRED ON
          COMPILE_OUTPUT_VARIABLE compileOutput RUN_OUTPUT_VARIABLE refusedIndexes
          ARGS ${values})
  if(NOT compiled)
    message(FATAL_ERROR "cannot build the web address check:\n${compileOutput}")
  endif()
  if(NOT refused EQUAL 0)
    set(names)
    foreach(index ${refusedIndexes})
      math(EXPR at "${index} - 1")
      list(GET ARGN ${at} setting)
      list(APPEND names "${setting} ('${${setting}}')")
    endforeach()
    list(JOIN names ", " names)
    message(FATAL_ERROR "not a web address the game opens: ${names}. An address is http:// or https:// "
                        "and then printable ASCII without spaces, quotes or any of <>\\^`{|}")
  endif()
endfunction()
