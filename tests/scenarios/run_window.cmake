# Opens the game window under Xvfb for a few seconds and checks that it saved a screenshot.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${XVFB} -a -s "-screen 0 720x1280x24" ${RUNNER} --seconds 3 --save-dir ${WORK}
    --screenshot ${WORK}/window.png
  RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the window run failed (exit ${rc})")
endif()
if(NOT EXISTS ${WORK}/window.png)
  message(FATAL_ERROR "the window run saved no screenshot")
endif()
