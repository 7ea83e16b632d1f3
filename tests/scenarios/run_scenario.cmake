# Runs one scenario script through the game's runner in a fresh save folder. Lines of the script
# that start with "#!" add runner options, such as a saved value the script starts from:
#   #! --set DIAMOND=string:55
# @WORK@ in them stands for that folder (#! --audio-out @WORK@/sound.wav).
cmake_policy(SET CMP0053 NEW)  # @WORK@ below is text, not a variable
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(STRINGS ${SCRIPT} option_lines REGEX "^#!")
set(extra)
foreach(line IN LISTS option_lines)
  string(REGEX REPLACE "^#![ \t]*" "" line "${line}")
  string(REPLACE "@WORK@" "${WORK}" line "${line}")
  separate_arguments(words UNIX_COMMAND "${line}")
  list(APPEND extra ${words})
endforeach()
# Scenarios check the game's original (Chinese) texts unless they pick a language themselves.
if(NOT extra MATCHES "--lang")
  list(APPEND extra --lang zh)
endif()
execute_process(COMMAND ${RUNNER} --headless --script ${SCRIPT} --save-dir ${WORK} --seed 7 --now 1798070400 ${extra}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario ${SCRIPT} failed (exit ${rc})")
endif()
