# Hardening of the shipped program.
#
# tolmarin_hardening: the compile and link options every unit of our own code
# gets (link it wherever tolmarin_warnings is linked). In the Windows build it
# is stack protection: a canary between a function's buffers and its return
# address, checked before the return. MinGW-w64 10's runtime has no canary of
# its own, so the link pulls in GCC's libssp (statically, with -static; its
# guard is seeded through ADVAPI32, which the program imports anyway).
#
# tolmarin_harden_executable(<target>): the program's image flags (address
# randomisation with its relocations kept, no-execute, terminal-server aware),
# and a post-build step that keeps an unstripped copy beside the exe
# (<name>.debug.exe, for a debugger) and strips the exe that ships. Call it
# where the target is defined: CMake attaches build steps only there.
# tests/exe/check_pe.py checks the result.

add_library(tolmarin_hardening INTERFACE)
if(WIN32)
  target_compile_options(tolmarin_hardening INTERFACE -fstack-protector-strong)
  # On the link line too, so that GCC adds libssp to every program that links
  # a protected unit, the tests included.
  target_link_options(tolmarin_hardening INTERFACE -fstack-protector-strong)
endif()

function(tolmarin_harden_executable target)
  target_link_libraries(${target} PRIVATE tolmarin_hardening)
  if(NOT WIN32)
    return()
  endif()
  # This ld sets --dynamicbase and --nxcompat by default; they are spelt out so
  # that an older or differently configured one cannot drop them. Without a
  # .reloc section the loader cannot move an i686 image, and the randomisation
  # would exist in the header only, so the relocations are asked for as well.
  # --high-entropy-va is for 64-bit images only.
  target_link_options(${target} PRIVATE
    -Wl,--dynamicbase -Wl,--nxcompat -Wl,--enable-reloc-section -Wl,--tsaware)

  if(NOT CMAKE_STRIP)
    message(FATAL_ERROR "tolmarin_harden_executable: no strip tool found (CMAKE_STRIP)")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}>
            $<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.debug.exe
    # strip writes the time into the PE header unless told a date to use.
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${target}>
    COMMENT "Keeping $<TARGET_FILE_BASE_NAME:${target}>.debug.exe and stripping $<TARGET_FILE_NAME:${target}>"
    VERBATIM)
endfunction()
