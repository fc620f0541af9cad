# Checks the program's own texts, one file a language, and makes of them the
# rows of the table the program compiles in:
#
#   cmake -DTEXTS_HEADER=<program_texts.h> -DTEXTS_DIR=<folder of <code>.txt>
#         -DLANGUAGES=<codes, English first, separated by ","> -DOUTPUT=<file>
#         -P make_program_texts.cmake
#
# A file holds one text a line, "<name> = <text>", where <name> is one of
# `enum class Text` in TEXTS_HEADER; "\r" in a text is a carriage return
# (the line break of a message), "\\" one backslash, any other backslash
# itself; lines that start with "#" and empty lines are notes. A UTF-8 byte
# order mark and Windows line ends are taken.
#
# Refused, each named by file, line and text, all of them before the build
# stops: bytes that are not UTF-8 or are control characters, a line that is
# not a text, a name the program does not have, a name given twice, a text
# with no words or with a space at either end, a text a language lacks, and
# a text whose places (%1..%9) are not English's. The rows come out in the
# order of the enum, English first, as C++ initialisers; the file is only
# rewritten when they change.

cmake_minimum_required(VERSION 3.25)

foreach(required TEXTS_HEADER TEXTS_DIR LANGUAGES OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "make_program_texts: -D${required}=... is missing")
  endif()
endforeach()

# One fault, told at once so that all of them are seen in one build.
set_property(GLOBAL PROPERTY text_faults 0)
function(text_fault where what)
  message(NOTICE "${where}: ${what}")
  get_property(count GLOBAL PROPERTY text_faults)
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY text_faults ${count})
endfunction()

# The names of the texts, in the order of the enum.
file(READ "${TEXTS_HEADER}" header)
string(FIND "${header}" "enum class Text {" enum_start)
string(FIND "${header}" "kCount" enum_end)
if(enum_start EQUAL -1 OR enum_end LESS_EQUAL enum_start)
  message(FATAL_ERROR "${TEXTS_HEADER}: no \"enum class Text {\" ending in kCount")
endif()
math(EXPR enum_length "${enum_end} - ${enum_start}")
string(SUBSTRING "${header}" ${enum_start} ${enum_length} enum_body)
string(REGEX REPLACE "//[^\n]*" "" enum_body "${enum_body}")
string(REGEX MATCHALL "k[A-Za-z0-9_]+" names "${enum_body}")
foreach(name IN LISTS names)
  set(known_${name} TRUE)
endforeach()

string(ASCII 13 carriage_return)
string(ASCII 1 backslash_mark)
string(ASCII 239 187 191 byte_order_mark)
# A character of two, three or four bytes, as hexadecimal bytes each after a
# space: no overlong form, no surrogate, nothing above U+10FFFF.
set(continuation " [89ab][0-9a-f]")
set(utf8_multibyte
    " (c[2-9a-f]|d[0-9a-f])${continuation}"
    "| e0 [ab][0-9a-f]${continuation}"
    "| (e[1-9a-c]|e[ef])${continuation}${continuation}"
    "| ed [89][0-9a-f]${continuation}"
    "| f0 [9ab][0-9a-f]${continuation}${continuation}"
    "| f[1-3]${continuation}${continuation}${continuation}"
    "| f4 8[0-9a-f]${continuation}${continuation}")
string(JOIN "" utf8_multibyte ${utf8_multibyte})

string(REPLACE "," ";" languages "${LANGUAGES}")
list(GET languages 0 english)

foreach(language IN LISTS languages)
  set(file "${TEXTS_DIR}/${language}.txt")
  if(NOT EXISTS "${file}")
    text_fault("${file}" "there is no such file; every language has its texts")
    continue()
  endif()

  # The bytes first, line by line, as hexadecimal: text with a NUL or a
  # stray byte in it is not safe to handle as a string.
  file(READ "${file}" bytes HEX)
  string(REGEX REPLACE "(..)" " \\1" bytes "${bytes}")
  string(REGEX REPLACE "^ ef bb bf" "" bytes "${bytes}")
  string(REPLACE " 0d 0a" " 0a" bytes "${bytes}")
  string(REPLACE " 0a" ";" byte_lines "${bytes}")
  set(line_number 0)
  foreach(byte_line IN LISTS byte_lines)
    math(EXPR line_number "${line_number} + 1")
    if(byte_line MATCHES " (0[0-9a-f]|1[0-9a-f]|7f)")
      set(bad_${language}_${line_number} TRUE)
      if(CMAKE_MATCH_1 STREQUAL "0d")
        text_fault("${file}:${line_number}"
                   "a carriage return inside the line; a line break in a text is written \\r")
      else()
        text_fault("${file}:${line_number}" "the control character 0x${CMAKE_MATCH_1}")
      endif()
      continue()
    endif()
    string(REGEX REPLACE "${utf8_multibyte}" "" single_bytes "${byte_line}")
    if(single_bytes MATCHES " [89a-f][0-9a-f]")
      set(bad_${language}_${line_number} TRUE)
      text_fault("${file}:${line_number}" "not UTF-8 (the file must be saved as UTF-8)")
    endif()
  endforeach()

  # Then the texts.
  file(READ "${file}" content)
  string(FIND "${content}" "${byte_order_mark}" mark_at)
  if(mark_at EQUAL 0)
    string(SUBSTRING "${content}" 3 -1 content)
  endif()
  string(REPLACE "\r\n" "\n" content "${content}")
  set(line_number 0)
  while(NOT "${content}" STREQUAL "")
    string(FIND "${content}" "\n" line_end)
    if(line_end EQUAL -1)
      set(line "${content}")
      set(content "")
    else()
      string(SUBSTRING "${content}" 0 ${line_end} line)
      math(EXPR line_end "${line_end} + 1")
      string(SUBSTRING "${content}" ${line_end} -1 content)
    endif()
    math(EXPR line_number "${line_number} + 1")
    set(where "${file}:${line_number}")

    if("${line}" MATCHES "^#" OR "${line}" MATCHES "^ *$")
      continue()
    endif()
    if(NOT "${line}" MATCHES "^([A-Za-z0-9_]+) =( (.*))?$")
      if(NOT bad_${language}_${line_number})
        text_fault("${where}" "not a text; a text is written <name> = <text>")
      endif()
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(text "${CMAKE_MATCH_3}")
    if(NOT known_${name})
      text_fault("${where}" "${name}: the program has no text of this name")
      continue()
    endif()
    if(DEFINED line_${language}_${name})
      text_fault("${where}"
                 "${name}: given twice (first on line ${line_${language}_${name}})")
      continue()
    endif()
    set(line_${language}_${name} ${line_number})
    if(bad_${language}_${line_number})
      continue()
    endif()
    if("${text}" STREQUAL "")
      text_fault("${where}" "${name}: no text after \" = \"")
      continue()
    endif()
    if("${text}" MATCHES "^ " OR "${text}" MATCHES " $")
      text_fault("${where}" "${name}: a space at the start or the end of the text")
      continue()
    endif()
    string(REPLACE "\\\\" "${backslash_mark}" text "${text}")
    string(REPLACE "\\r" "${carriage_return}" text "${text}")
    string(REPLACE "${backslash_mark}" "\\" text "${text}")
    set(text_${language}_${name} "${text}")
  endwhile()

  foreach(name IN LISTS names)
    if(NOT DEFINED line_${language}_${name})
      text_fault("${file}" "${name}: missing")
    endif()
  endforeach()
endforeach()

# The places of every translation are English's, so that each value the
# program fills in lands somewhere and nothing is left as "%n".
foreach(language IN LISTS languages)
  if(language STREQUAL english)
    continue()
  endif()
  foreach(name IN LISTS names)
    if(NOT DEFINED text_${language}_${name} OR NOT DEFINED text_${english}_${name})
      continue()
    endif()
    string(REGEX MATCHALL "%[1-9]" places "${text_${language}_${name}}")
    string(REGEX MATCHALL "%[1-9]" english_places "${text_${english}_${name}}")
    list(SORT places)
    list(SORT english_places)
    if(NOT "${places}" STREQUAL "${english_places}")
      string(REPLACE ";" " " places "${places}")
      string(REPLACE ";" " " english_places "${english_places}")
      if(places STREQUAL "")
        set(places "none")
      endif()
      if(english_places STREQUAL "")
        set(english_places "none")
      endif()
      set(differ "the places differ from English's: ${places} here, ${english_places} in English")
      text_fault("${TEXTS_DIR}/${language}.txt:${line_${language}_${name}}" "${name}: ${differ}")
    endif()
  endforeach()
endforeach()

get_property(fault_count GLOBAL PROPERTY text_faults)
if(fault_count GREATER 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "${fault_count} fault(s) in the program's texts, told above; "
                      "the table of texts is not made")
endif()

set(rows "// Made by make_program_texts.cmake from the program's texts, one file a\n")
string(APPEND rows "// language: edit those, not this.\n")
foreach(name IN LISTS names)
  string(APPEND rows "{Text::${name},\n {")
  set(separator "")
  foreach(language IN LISTS languages)
    set(literal "${text_${language}_${name}}")
    string(REPLACE "\\" "\\\\" literal "${literal}")
    string(REPLACE "\"" "\\\"" literal "${literal}")
    string(REPLACE "${carriage_return}" "\\r" literal "${literal}")
    string(APPEND rows "${separator}\"${literal}\"")
    set(separator ",\n  ")
  endforeach()
  string(APPEND rows "}},\n")
endforeach()
file(WRITE "${OUTPUT}.new" "${rows}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
