# Programs that are the same to the byte whoever builds them, wherever and
# whenever, from the same sources (README "Making a release"):
# - the one time stamp (the PE header's Time/Date) is SOURCE_DATE_EPOCH when
#   it is set, else the time of the last commit (cmake/source_date.sh); the
#   programs are linked again when it changes;
# - no path of this machine is compiled in: the source and build folders are
#   mapped to "." and "build" wherever the compiler would write a path.
# - the static libraries are archives without member dates, owners or
#   modes (ar's "D"), whatever the default of the machine's binutils;
# - the generated files (the payload's resource script and digest table,
#   the headers) are written in the order of the lists of
#   cmake/product.cmake, never in the order a folder lists its files.

add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)

foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qD <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_FINISH "<CMAKE_RANLIB> -D <TARGET>")
endforeach()

set(KELO_SOURCE_DATE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/source_date.sh)
set(KELO_SOURCE_DATE_STAMP ${CMAKE_BINARY_DIR}/source_date_epoch)
# Made once here, so that every link finds it, and refreshed at every build.
execute_process(COMMAND bash ${KELO_SOURCE_DATE_SCRIPT} stamp ${PROJECT_SOURCE_DIR} ${KELO_SOURCE_DATE_STAMP}
  RESULT_VARIABLE kelo_stamp_result)
if(NOT kelo_stamp_result EQUAL 0)
  message(FATAL_ERROR "no source date (cmake/source_date.sh)")
endif()
add_custom_target(kelo_source_date
  COMMAND bash ${KELO_SOURCE_DATE_SCRIPT} stamp ${PROJECT_SOURCE_DIR} ${KELO_SOURCE_DATE_STAMP}
  BYPRODUCTS ${KELO_SOURCE_DATE_STAMP}
  VERBATIM)
foreach(lang C CXX)
  set(CMAKE_${lang}_LINKER_LAUNCHER bash ${KELO_SOURCE_DATE_SCRIPT} link ${KELO_SOURCE_DATE_STAMP})
endforeach()

# A program that carries the time: linked again when the time changes.
function(kelo_dated target)
  add_dependencies(${target} kelo_source_date)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${KELO_SOURCE_DATE_STAMP})
endfunction()
