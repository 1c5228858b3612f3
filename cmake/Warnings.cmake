# Warnings for our own targets only; third-party code keeps its own flags.
function(zolt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wno-missing-field-initializers)
  if(ZOLT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
