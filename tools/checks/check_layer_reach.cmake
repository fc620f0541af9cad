# Compiles a one-line source that includes HEADER with the include folders
# a layer's own sources are compiled with (INCLUDES, separated by "|").
# EXPECT=unreachable passes only when the compiler stops because it cannot
# find that very header; EXPECT=reachable only when the source compiles.
#
#   cmake -DCOMPILER=<c++> -DINCLUDES=<a|b|...> -DHEADER=<x/y.h>
#         -DEXPECT=<unreachable|reachable> -DWORK=<folder> -P check_layer_reach.cmake
foreach(arg COMPILER INCLUDES HEADER EXPECT WORK)
  if(NOT DEFINED ${arg})
    message(FATAL_ERROR "check_layer_reach: ${arg} is not set")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WORK})
string(MAKE_C_IDENTIFIER "${HEADER}" stem)
set(source ${WORK}/${stem}.cpp)
file(WRITE ${source} "#include \"${HEADER}\"\n")

string(REPLACE "|" ";" folders "${INCLUDES}")
set(flags -std=c++20 -fsyntax-only)
foreach(folder ${folders})
  list(APPEND flags -I${folder})
endforeach()
execute_process(COMMAND ${COMPILER} ${flags} ${source}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)

# GCC's own words for a header that no include folder holds.
string(REGEX REPLACE "([][.+*?^$()])" "\\\\\\1" quoted "${HEADER}")
if(EXPECT STREQUAL "unreachable")
  if(result EQUAL 0)
    message(FATAL_ERROR "${HEADER} is within reach of this layer: it compiled")
  endif()
  if(NOT out MATCHES "fatal error: ${quoted}: No such file or directory")
    message(FATAL_ERROR "the compiler stopped, but not for want of ${HEADER}:\n${out}")
  endif()
  message(STATUS "${HEADER} is out of reach, as it must be")
elseif(EXPECT STREQUAL "reachable")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile with this layer's folders:\n${out}")
  endif()
  message(STATUS "${HEADER} compiles")
else()
  message(FATAL_ERROR "check_layer_reach: EXPECT must be unreachable or reachable")
endif()
