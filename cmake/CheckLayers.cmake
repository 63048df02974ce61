# Include arrows of the engine, checked on the sources (cmake -DSOURCE_DIR=... -P this file):
# a layer of core includes only its own headers and those of the layers below it
# (common <- ledger <- store <- services), and only core/store includes sqlite3.h. The link
# already refuses a call upward; this also catches a header-only use.
cmake_minimum_required(VERSION 3.25)

set(layers common ledger store services)
set(allowed)
set(faults)
foreach(layer IN LISTS layers)
  list(APPEND allowed ${layer})
  file(GLOB_RECURSE files ${SOURCE_DIR}/core/${layer}/*.h ${SOURCE_DIR}/core/${layer}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"core/[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "core/([a-z]+)/" _ "${line}")
      if(NOT CMAKE_MATCH_1 IN_LIST allowed)
        list(APPEND faults "${file}: ${layer} includes ${CMAKE_MATCH_1}")
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB_RECURSE files ${SOURCE_DIR}/core/*.h ${SOURCE_DIR}/core/*.cpp ${SOURCE_DIR}/gui/*.h
     ${SOURCE_DIR}/gui/*.cpp ${SOURCE_DIR}/cli/*.h ${SOURCE_DIR}/cli/*.cpp
     ${SOURCE_DIR}/apps/*.cpp ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tests/*.h
     ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/bench/*.cpp)
foreach(file IN LISTS files)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]sqlite3\\.h[>\"]")
  if(includes AND NOT file MATCHES "^${SOURCE_DIR}/core/store/")
    list(APPEND faults "${file}: sqlite3.h outside core/store")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Layer arrows broken:\n${text}")
endif()
