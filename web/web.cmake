# The browser build (make web): Debian's emscripten, with the libraries that tools/web/build-deps.sh
# built from Debian's source packages (its initial cache points CMake at them). Every program links
# for node, where the test programs and the headless runner read the real files (NODERAWFS); the
# page's own program, in web/CMakeLists.txt, replaces these link options with its own.
add_compile_options(-fexceptions)
set(FG_WEB_COMMON_LINK_OPTIONS
  -fexceptions -sALLOW_MEMORY_GROWTH=1
  # SDL 2.26 calls these from its JavaScript; emscripten 3.1.6 does not pull them in by itself.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['$autoResumeAudioContext','$dynCall']")
add_link_options(${FG_WEB_COMMON_LINK_OPTIONS} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
# The tests are listed when ctest runs, not at build time (that would start node for each program).
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
