if(ZOLT_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(ZOLT_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT ZOLT_SANITIZE STREQUAL "")
  message(FATAL_ERROR "Unknown ZOLT_SANITIZE value '${ZOLT_SANITIZE}'")
endif()

# Fuzzing instruments every library for coverage; the fuzz targets add the
# fuzzer's own main when they link.
if(ZOLT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz targets need clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
