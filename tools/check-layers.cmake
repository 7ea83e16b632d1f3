# The layer rule: a source file includes only headers of its own layer and of the layers below it.
#   cmake -DROOT=<source tree> -P tools/check-layers.cmake
# Prints every include that points up (file:line: include, with both layers) and fails if any.
# The layers, bottom to top (ARCHITECTURE.md describes each):
set(FG_LAYERS engine base refdata sdk progression battle ui ui/screens flow app)

if(NOT ROOT)
  message(FATAL_ERROR "check-layers: pass -DROOT=<source tree>")
endif()

# The layer of a path relative to the root ("ui/screens/X.h" is ui/screens, "sdk/sim/X.h" is sdk),
# as its index in FG_LAYERS, or -1 outside the layered folders (tests, tools, system headers).
function(fg_layer_of path out)
  set(best -1)
  set(best_len 0)
  set(i 0)
  foreach(layer IN LISTS FG_LAYERS)
    string(LENGTH "${layer}/" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    if(head STREQUAL "${layer}/" AND len GREATER best_len)
      set(best ${i})
      set(best_len ${len})
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(violations 0)
set(checked 0)
foreach(top engine base refdata sdk progression battle ui flow app)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cpp)
  foreach(src IN LISTS sources)
    fg_layer_of("${src}" from)
    file(STRINGS ${ROOT}/${src} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    math(EXPR checked "${checked} + 1")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
      fg_layer_of("${header}" to)
      if(to GREATER from)
        list(GET FG_LAYERS ${from} from_name)
        list(GET FG_LAYERS ${to} to_name)
        message("${src}: includes \"${header}\": layer ${from_name} may not include ${to_name}, which sits above it")
        math(EXPR violations "${violations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "check-layers: ${violations} include(s) point up a layer (of ${checked} files)")
endif()
message(STATUS "check-layers: ${checked} files, every include points down or sideways")
