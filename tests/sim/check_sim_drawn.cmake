cmake_minimum_required(VERSION 3.24)
# The simulator leaves out what only shows (effects, animations, floor panels). Played with
# --drawn, it does all of that as a drawn game does: both runs must be the same game, event for
# event and sample for sample (only the wall time differs).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(args --hours 1 --seed 3 --bot prestige,idle --ads --idle-every 0.5 --idle-session 6 --quiet)
foreach(mode plain drawn)
  set(extra)
  if(mode STREQUAL "drawn")
    set(extra --drawn)
  endif()
  execute_process(COMMAND ${SIM} ${args} ${extra} --save-dir ${WORK}/${mode} --json ${WORK}/${mode}.json
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "floorguard-sim ${extra} failed (${rc}):\n${out}\n${err}")
  endif()
  file(READ ${WORK}/${mode}.json doc)
  string(REGEX REPLACE "\"wall_seconds\": [-+.0-9eE]+" "" doc "${doc}")
  set(${mode} "${doc}")
endforeach()

# A run that played nothing would compare equal too: both must have bought and unlocked plenty.
string(JSON events LENGTH "${plain}" runs 0 events)
string(JSON idleEvents LENGTH "${plain}" runs 1 events)
if(events LESS 100 OR idleEvents LESS 20)
  message(FATAL_ERROR "too little happened to compare: ${events} and ${idleEvents} events")
endif()
if(NOT plain STREQUAL drawn)
  foreach(mode plain drawn)
    file(WRITE ${WORK}/${mode}-stripped.json "${${mode}}")
  endforeach()
  message(FATAL_ERROR "the run with --drawn played another game: compare ${WORK}/plain-stripped.json "
                      "with ${WORK}/drawn-stripped.json")
endif()
message(STATUS "the same game both ways: ${events} and ${idleEvents} events")
