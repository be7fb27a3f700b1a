# Checks that every source and header includes only from its own layer and the layers below:
#   base (common/ modules named in BASE_MODULES) < formats/, frame (the rest of common/)
#   < lookups/ < programs (KV0*/, outside/); tools/ sit on base, formats/ and the frame.
# Run by the build (cmake -P) with SOURCE_DIR, BASE_MODULES (comma-separated) and STAMP; a wrong-way include
# stops the build with the file, the include and the rule it breaks.
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" BASE_MODULES "${BASE_MODULES}")  # handed over comma-separated

function(layer_of path out)  # path relative to SOURCE_DIR, of a file or of an include
  set(layer "")
  if(path MATCHES "^common/([a-z0-9_]+)\\.(h|cpp)$" AND CMAKE_MATCH_1 IN_LIST BASE_MODULES)
    set(layer base)
  elseif(path MATCHES "^common/")
    set(layer frame)
  elseif(path MATCHES "^formats/")
    set(layer formats)
  elseif(path MATCHES "^lookups/")
    set(layer lookups)
  elseif(path MATCHES "^tools/")
    set(layer tools)
  elseif(path MATCHES "^(KV0[^/]*|outside)/")
    set(layer programs)
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# What each layer may include.
set(allowed_base base)
set(allowed_formats base formats)
set(allowed_frame base frame)
set(allowed_lookups base frame formats lookups)
set(allowed_tools base formats frame tools)
set(allowed_programs base frame formats lookups programs)

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/common/*.h ${SOURCE_DIR}/common/*.cpp
  ${SOURCE_DIR}/formats/*.h ${SOURCE_DIR}/formats/*.cpp
  ${SOURCE_DIR}/lookups/*.h ${SOURCE_DIR}/lookups/*.cpp
  ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.cpp
  ${SOURCE_DIR}/outside/*.h ${SOURCE_DIR}/outside/*.cpp)
file(GLOB program_files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/KV0*/*.h ${SOURCE_DIR}/KV0*/*.cpp)
list(APPEND files ${program_files})

set(faults "")
foreach(f ${files})
  # Tests and benchmarks link every layer; the rules are for the library and program code.
  if(f MATCHES "_test\\.cpp$|_bench\\.cpp$|_test_util\\.h$")
    continue()
  endif()
  layer_of(${f} own)
  if(own STREQUAL "")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
    layer_of(${inc} theirs)
    if(theirs STREQUAL "" OR theirs IN_LIST allowed_${own})
      continue()
    endif()
    string(APPEND faults "  ${f} (${own}) includes ${inc} (${theirs})\n")
  endforeach()
endforeach()

if(NOT faults STREQUAL "")
  message(FATAL_ERROR "Includes against the layers (a layer includes only itself and the "
                      "layers below it; see docs/DESIGN.md):\n${faults}")
endif()
file(WRITE ${STAMP} "layers checked\n")
