# The build's check of the texts, one file a language: each kind of broken
# file is refused with a message naming the file, the line and the text, and
# nothing is made; a sound pair of files gives the rows, escapes read.
#
#   cmake -DMAKER=<make_program_texts.cmake> -DWORK=<scratch folder> -P text_files_checked.cmake
#
# In the cases below "<XX>" stands for the byte 0xXX.

cmake_minimum_required(VERSION 3.25)

set(header "enum class Text {\n  kOne,  // %1: a name; kThree is not a text\n  kTwo,\n  kCount\n};\n")
set(eng_good "# English\nkOne = Copy %1.\\rDone.\nkTwo = two\n")
set(ita_good "kOne = Copia %1.\\rFatto.\nkTwo = due\n")

# name | eng.txt | ita.txt | what the check must say (a regular expression)
set(cases
    "missing in a translation|${eng_good}|kOne = Copia %1.\n|ita.txt: kTwo: missing"
    "missing in English|kOne = Copy %1.\n|${ita_good}|eng.txt: kTwo: missing"
    "a name the program lacks|${eng_good}|${ita_good}kThree = tre\n|ita.txt:3: kThree: the program has no text of this name"
    "a name given twice|${eng_good}|${ita_good}kOne = Copia %1!\n|ita.txt:3: kOne: given twice \\(first on line 1\\)"
    "a place another than English's|${eng_good}|kOne = Copia %2.\nkTwo = due\n|ita.txt:1: kOne: the places differ from English's: %2 here, %1 in English"
    "a place left out|${eng_good}|kOne = Copia.\nkTwo = due\n|ita.txt:1: kOne: the places differ from English's: none here, %1 in English"
    "a place twice|${eng_good}|kOne = Copia %1 %1.\nkTwo = due\n|ita.txt:1: kOne: the places differ from English's: %1 %1 here, %1 in English"
    "a stray byte|${eng_good}|kOne = Copia %1.\nkTwo = d<E0>e\n|ita.txt:2: not UTF-8"
    "a lone continuation byte|${eng_good}|kOne = Copia %1.\nkTwo = d<80>\n|ita.txt:2: not UTF-8"
    "a sequence cut short at the line's end|${eng_good}|kOne = Copia %1.\nkTwo = du<E2><82>\n|ita.txt:2: not UTF-8"
    "an overlong form|${eng_good}|kOne = Copia %1.\nkTwo = <C0><AF>\n|ita.txt:2: not UTF-8"
    "a surrogate|${eng_good}|kOne = Copia %1.\nkTwo = <ED><A0><80>\n|ita.txt:2: not UTF-8"
    "above U+10FFFF|${eng_good}|kOne = Copia %1.\nkTwo = <F4><90><80><80>\n|ita.txt:2: not UTF-8"
    "Latin-1 instead of UTF-8|kOne = Copy %1.\nkTwo = d<E9>j<E0>\n|${ita_good}|eng.txt:2: not UTF-8"
    "a tab|${eng_good}|kOne = Copia<09>%1.\nkTwo = due\n|ita.txt:1: the control character 0x09"
    "a raw carriage return|${eng_good}|kOne = Copia %1.<0D>Fatto.\nkTwo = due\n|ita.txt:1: a carriage return inside the line"
    "a line that is not a text|${eng_good}|kOne: Copia %1.\nkTwo = due\n|ita.txt:1: not a text"
    "no words|${eng_good}|kOne = Copia %1.\nkTwo =\n|ita.txt:2: kTwo: no text after"
    "a space at the end|${eng_good}|kOne = Copia %1. \nkTwo = due\n|ita.txt:1: kOne: a space at the start or the end"
    "a space at the start|${eng_good}|kOne =  Copia %1.\nkTwo = due\n|ita.txt:1: kOne: a space at the start or the end")

function(write_fixture path content)
  string(REGEX MATCHALL "<[0-9A-F][0-9A-F]>" bytes "${content}")
  list(REMOVE_DUPLICATES bytes)
  foreach(byte IN LISTS bytes)
    string(SUBSTRING "${byte}" 1 2 hex)
    math(EXPR value "0x${hex}")
    string(ASCII ${value} character)
    string(REPLACE "${byte}" "${character}" content "${content}")
  endforeach()
  file(WRITE "${path}" "${content}")
endfunction()

# Runs the check on the files; `result` is its exit code, `said` what it
# wrote.
function(make_rows eng ita result said)
  file(REMOVE_RECURSE "${WORK}")
  file(MAKE_DIRECTORY "${WORK}/texts")
  file(WRITE "${WORK}/program_texts.h" "${header}")
  if(NOT eng STREQUAL "-")
    write_fixture("${WORK}/texts/eng.txt" "${eng}")
  endif()
  write_fixture("${WORK}/texts/ita.txt" "${ita}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DTEXTS_HEADER=${WORK}/program_texts.h -DTEXTS_DIR=${WORK}/texts
            -DLANGUAGES=eng,ita -DOUTPUT=${WORK}/rows.inc -P ${MAKER}
    RESULT_VARIABLE code
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  set(${result} ${code} PARENT_SCOPE)
  set(${said} "${out}" PARENT_SCOPE)
endfunction()

set_property(GLOBAL PROPERTY failures 0)
function(failed what)
  message(NOTICE "FAILED: ${what}")
  get_property(count GLOBAL PROPERTY failures)
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY failures ${count})
endfunction()

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 eng)
  list(GET fields 2 ita)
  list(GET fields 3 expected)
  make_rows("${eng}" "${ita}" code said)
  if(code EQUAL 0)
    failed("${name}: the files were taken")
  elseif(NOT said MATCHES "${expected}")
    failed("${name}: expected \"${expected}\", the check said:\n${said}")
  elseif(EXISTS "${WORK}/rows.inc")
    failed("${name}: refused, yet the rows were made")
  endif()
endforeach()

# A missing file, and several faults at once: every one is told.
make_rows("-" "kOne = Copia %2.\nkTwo = due\nkTwo = due\nkThree = tre\n" code said)
foreach(expected "eng.txt: there is no such file" "ita.txt:3: kTwo: given twice"
                 "ita.txt:4: kThree: the program has no text" "3 fault\\(s\\) in the program's texts")
  if(NOT said MATCHES "${expected}")
    failed("several faults: expected \"${expected}\", the check said:\n${said}")
  endif()
endforeach()

# Sound files, with a byte order mark and Windows line ends in one: the rows
# in the enum's order, English first, "\r" a carriage return, "\\" one
# backslash, other backslashes and quotes kept, and what C++ needs escaped.
make_rows("kTwo = \"two\" at C:\\x\\\\y\\\\r\nkOne = Copy %1.\\rDone.\n"
          "<EF><BB><BF>kOne = Copia %1.\\r\\rFatto.\r\n# a note\r\n\r\nkTwo = d<C3><B9>e\r\n"
          code said)
set(expected_rows
    "{Text::kOne,\n {\"Copy %1.\\rDone.\",\n  \"Copia %1.\\r\\rFatto.\"}},\n"
    "{Text::kTwo,\n {\"\\\"two\\\" at C:\\\\x\\\\y\\\\r\",\n  \"dùe\"}},\n")
string(JOIN "" expected_rows ${expected_rows})
if(NOT code EQUAL 0)
  failed("sound files refused:\n${said}")
else()
  file(READ "${WORK}/rows.inc" rows)
  string(FIND "${rows}" "${expected_rows}" at)
  if(at EQUAL -1)
    failed("sound files: expected the rows\n${expected_rows}got\n${rows}")
  endif()
endif()

file(REMOVE_RECURSE "${WORK}")
get_property(failure_count GLOBAL PROPERTY failures)
if(failure_count GREATER 0)
  message(FATAL_ERROR "${failure_count} of the checks of the texts' files failed")
endif()
list(LENGTH cases case_count)
message("the check refused all ${case_count} broken files and took the sound ones")
