# Programs that are the same to the byte whoever builds them, wherever and
# whenever, from the same sources (README "Making a release"):
# - the one time stamp (the PE header's Time/Date) is SOURCE_DATE_EPOCH when
#   it is set, else the time of the last commit (cmake/source_date.sh); the
#   programs are linked again when it changes;
# - no path of this machine is compiled in: the source and build folders are
#   mapped to "." and "build" wherever the compiler would write a path.
# Archive member dates and the order of generated files never reach a
# program: the libraries are archives made by the deterministic ar of
# binutils, and every generated file is written from the ordered lists of
# cmake/product.cmake.

add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)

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
