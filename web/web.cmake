# The browser build (make web): Debian's emscripten, with the libraries that tools/web/build-deps.sh
# built from Debian's source packages (its initial cache points CMake at them). Every program links
# for node, where the test programs and the headless runner read the real files (NODERAWFS); the
# page's own program, in web/CMakeLists.txt, replaces these link options with its own.
add_compile_options(-fexceptions)
# libc++ 13 has only <experimental/coroutine>, which clang 14 takes with a deprecation note.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
set(FG_WEB_COMMON_LINK_OPTIONS
  -fexceptions -sALLOW_MEMORY_GROWTH=1
  # SDL 2.26 calls these from its JavaScript; emscripten 3.1.6 does not pull them in by itself.
  # (The names start with '$', so they come from a file rather than through the shell.)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json)
# -O1 at link: the code is compiled as optimised as the page's, only the slow whole-program passes
# over the wasm (minutes for each test program) are left to the page.
add_link_options(${FG_WEB_COMMON_LINK_OPTIONS} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -O1)
# The tests are listed when ctest runs, not at build time (that would start node for each program).
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
# The libraries are built static only; the game names them by their usual targets.
foreach(lib SDL2_ttf SDL2_mixer)
  if(TARGET ${lib}::${lib}-static AND NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
# The static mixer names libvorbisfile only; what that needs in turn comes from libvorbis' own files.
if(TARGET SDL2_mixer::SDL2_mixer-static)
  find_package(Vorbis CONFIG REQUIRED)
  target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE Vorbis::vorbisfile Vorbis::vorbis Ogg::ogg)
endif()
