# Warnings for our own targets only; third-party code keeps its own flags.
function(zolt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
    $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>)
  if(ZOLT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
