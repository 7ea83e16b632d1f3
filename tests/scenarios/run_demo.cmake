cmake_minimum_required(VERSION 3.24)
# The headless demo plays two game minutes: a status line a minute with what the bot bought, the
# screenshot named on the last line, and no information lines of the engine on the console.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${RUNNER} --headless --seconds 120 --seed 3 --save-dir ${WORK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the demo failed (${rc}):\n${out}\n${err}")
endif()
foreach(pattern "0h 01m 00s  money +[0-9.]+[A-Za-z]*  income +[0-9.]+[A-Za-z]*/s  floors +1  bought: floor 0 opened, floor 0 to level [0-9]+"
                "0h 02m 00s  money [^\n]*  bought: [^\n]+"
                "Screenshot of the last frame: ${WORK}/demo.png")
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "the demo's output lacks /${pattern}/:\n${out}")
  endif()
endforeach()
if("${out}${err}" MATCHES "\\[info\\]")
  message(FATAL_ERROR "information lines reached the console:\n${out}\n${err}")
endif()
file(READ ${WORK}/floorguard.log log)
if(NOT log MATCHES "LoadTable")
  message(FATAL_ERROR "the log file lacks the start-up lines")
endif()
file(READ ${WORK}/demo.png head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "demo.png is not a PNG (starts ${head})")
endif()
