# The same bytes from the same source: tolmarin.exe must not depend on the
# folder it was built in, on the time of the build or on earlier builds, so
# that anyone can build a published release again and compare it.
# tests/exe/test_reproducible.py builds it a second time and compares.
#
# - Paths: __FILE__ and the debug information name files relative to the
#   source and build folders. The build folder's map comes last: it lies
#   inside the source folder in the presets, and GCC takes the last map that
#   fits.
# - Time: the linker writes no time stamp into the PE header.
# - Archives: no member dates, owners or modes (ar's D modifier), so that the
#   libraries, like the program, are the same from build to build.
# - tolmarin_finish_for_signing(<target>) (after the strip) pads the exe to
#   the 8-byte boundary a signature starts on and puts its checksum right,
#   so that signing appends the signature and nothing else, and removing a
#   signature gives back exactly these bytes.
#
# tolmarin_record_toolchain() writes toolchain.txt beside the exe: the tools
# and Debian packages that made it, to build a release again with the same.

if(WIN32)
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                      -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
  add_link_options(-Wl,--no-insert-timestamp)
  foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
  endforeach()
endif()

find_program(TOLMARIN_BUILD_PYTHON3 NAMES python3)

function(tolmarin_finish_for_signing target)
  if(NOT WIN32)
    return()
  endif()
  if(NOT TOLMARIN_BUILD_PYTHON3)
    message(FATAL_ERROR "tolmarin_finish_for_signing: python3 not found")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${TOLMARIN_BUILD_PYTHON3} ${PROJECT_SOURCE_DIR}/tools/release/finish_for_signing.py
            $<TARGET_FILE:${target}>
    COMMENT "Padding $<TARGET_FILE_NAME:${target}> for a signature"
    VERBATIM)
endfunction()

# The first line of what <tool> --version prints, or "not found".
function(tolmarin_tool_version out tool)
  set(line "not found")
  if(tool)
    execute_process(COMMAND ${tool} --version OUTPUT_VARIABLE text ERROR_QUIET RESULT_VARIABLE failed)
    if(NOT failed)
      string(REGEX REPLACE "\n.*" "" line "${text}")
    endif()
  endif()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()

function(tolmarin_record_toolchain folder)
  if(NOT WIN32)
    return()
  endif()
  tolmarin_tool_version(cxx "${CMAKE_CXX_COMPILER}")
  tolmarin_tool_version(cc "${CMAKE_C_COMPILER}")
  tolmarin_tool_version(ld "${CMAKE_LINKER}")
  tolmarin_tool_version(rc "${CMAKE_RC_COMPILER}")
  tolmarin_tool_version(strip "${CMAKE_STRIP}")
  tolmarin_tool_version(generator "${CMAKE_MAKE_PROGRAM}")
  tolmarin_tool_version(python "${TOLMARIN_BUILD_PYTHON3}")
  set(packages "dpkg-query not found: not a Debian system")
  find_program(TOLMARIN_DPKG_QUERY dpkg-query)
  if(TOLMARIN_DPKG_QUERY)
    # What the cross build is made of; a package not installed is named as such.
    execute_process(
      COMMAND ${TOLMARIN_DPKG_QUERY} -W "-f=\${Package} \${Version}\\n"
              binutils-mingw-w64-i686 gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix
              gcc-mingw-w64-i686-posix-runtime gcc-mingw-w64-base mingw-w64-common mingw-w64-i686-dev
              cmake ninja-build python3
      OUTPUT_VARIABLE packages ERROR_VARIABLE missing)
    string(STRIP "${packages}\n${missing}" packages)
  endif()
  file(WRITE ${folder}/toolchain.txt
"The tools that built tolmarin.exe (a ${CMAKE_BUILD_TYPE} build for ${CMAKE_SYSTEM_NAME} ${CMAKE_SYSTEM_PROCESSOR})

C++ compiler: ${cxx}
C compiler: ${cc}
Linker: ${ld}
Resource compiler: ${rc}
Strip: ${strip}
CMake: ${CMAKE_VERSION}
Build tool: ${generator}
Python: ${python}

Debian packages:
${packages}
")
endfunction()
