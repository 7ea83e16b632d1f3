# Finishes build-web/web/: the page with the download sizes for its loading bar, the icon, and a
# gzip and a brotli copy of every file for servers that send them (tools/web/serve.py does).
#   cmake -DOUT=<build>/web -DSRC=<source>/web -P package.cmake
file(SIZE ${OUT}/floorguard.wasm FG_WASM_BYTES)
file(SIZE ${OUT}/floorguard.data FG_DATA_BYTES)
configure_file(${SRC}/index.html ${OUT}/index.html @ONLY)
configure_file(${SRC}/icon.svg ${OUT}/icon.svg COPYONLY)
find_program(GZIP gzip REQUIRED)
find_program(BROTLI brotli REQUIRED)
foreach(f index.html icon.svg floorguard.js floorguard.wasm floorguard.data)
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${OUT}/${f} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip ${f} failed")
  endif()
  execute_process(COMMAND ${BROTLI} -q 11 -f -k ${OUT}/${f} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "brotli ${f} failed")
  endif()
endforeach()
