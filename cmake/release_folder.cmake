# The release's own program files, from a folder that the maintainer names
# (README "Making a release"):
#
#   cmake --preset windows -DKELO_RELEASE_DIR=/abs/path/to/release
#
# The folder holds the files of the product's lists (cmake/product.cmake)
# under the names the lists give them.  The program files and the service
# program must all be there; the uninstaller and the language modules are
# the ones built here unless the folder holds a file of that name, which then
# wins.  Without the folder the build makes stand-ins (resources/standins/).
#
# Made here:
#   KELO_RELEASE_TAKEN    the names taken from the folder (empty without one)
#   kelo_release_files    target: checks the folder, prints each file's
#                         version as the installer will read it, and copies
#                         the files into the payload, or refuses them all
#                         with the name and reason of each refused file
#
# The check runs at every build (it reads the folder, not a copy of what the
# configure step saw), and is the installer's own version rules built for
# this machine (tools/release_check, with the pure code of src/).

set(KELO_RELEASE_DIR "" CACHE PATH "A folder with the release's program files (empty: the build's stand-ins)")
set(KELO_RELEASE_TAKEN)

# A payload file that an earlier configure took from a folder and this one
# makes here is removed, so that the build makes it again: a copy from the
# folder is newer than what the build makes it from, and would stay.
function(kelo_forget_taken)
  set(record ${CMAKE_BINARY_DIR}/release_taken.txt)
  set(previous)
  if(EXISTS ${record})
    file(STRINGS ${record} previous)
  endif()
  foreach(file IN LISTS previous)
    if(NOT file IN_LIST KELO_RELEASE_TAKEN)
      file(REMOVE ${KELO_PAYLOAD_DIR}/${file})
    endif()
  endforeach()
  list(JOIN KELO_RELEASE_TAKEN "\n" lines)
  file(WRITE ${record} "${lines}\n")
endfunction()

if(NOT KELO_RELEASE_DIR)
  kelo_forget_taken()
  return()
endif()
if(NOT IS_ABSOLUTE "${KELO_RELEASE_DIR}")
  message(FATAL_ERROR "KELO_RELEASE_DIR must be an absolute path: ${KELO_RELEASE_DIR}")
endif()
if(NOT IS_DIRECTORY "${KELO_RELEASE_DIR}")
  message(FATAL_ERROR "KELO_RELEASE_DIR names no folder: ${KELO_RELEASE_DIR}")
endif()

# What the folder holds; a file added or removed configures the build again.
file(GLOB kelo_release_entries CONFIGURE_DEPENDS LIST_DIRECTORIES true
  RELATIVE "${KELO_RELEASE_DIR}" "${KELO_RELEASE_DIR}/*")
set(kelo_release_required ${KELO_PROGRAM_FILES} ${KELO_SERVICE_FILE})
list(REMOVE_ITEM kelo_release_required ${KELO_UNINSTALLER_FILE})
set(kelo_release_ours ${KELO_UNINSTALLER_FILE} ${KELO_LANGUAGE_FILES})
set(KELO_RELEASE_TAKEN ${kelo_release_required})
set(kelo_release_instead)
foreach(file IN LISTS kelo_release_ours)
  if(file IN_LIST kelo_release_entries)
    list(APPEND KELO_RELEASE_TAKEN ${file})
    list(APPEND kelo_release_instead ${file})
  endif()
endforeach()
kelo_forget_taken()
message(STATUS "Release files from ${KELO_RELEASE_DIR}")
foreach(file IN LISTS kelo_release_instead)
  message(STATUS "Release: ${file} from the release folder, instead of the one built here")
endforeach()

# The check, built for this machine with its own compiler.
find_program(KELO_HOST_CXX NAMES c++ g++ REQUIRED)
set(kelo_check_dir ${PROJECT_SOURCE_DIR}/tools/release_check)
set(kelo_check_sources
  ${kelo_check_dir}/release_check.cpp ${kelo_check_dir}/release_files.cpp
  ${kelo_check_dir}/pe_image.cpp ${kelo_check_dir}/version_block.cpp
  ${PROJECT_SOURCE_DIR}/src/install/versions.cpp ${PROJECT_SOURCE_DIR}/src/install/payload.cpp
  ${PROJECT_SOURCE_DIR}/src/install/payload_digest.cpp ${PROJECT_SOURCE_DIR}/src/lang/module_reader.cpp)
set(kelo_check_headers
  ${kelo_check_dir}/release_files.h ${kelo_check_dir}/pe_image.h ${kelo_check_dir}/version_block.h
  ${PROJECT_SOURCE_DIR}/src/install/versions.h ${PROJECT_SOURCE_DIR}/src/install/payload.h
  ${PROJECT_SOURCE_DIR}/src/install/payload_digest.h ${PROJECT_SOURCE_DIR}/src/lang/module_reader.h)
set(KELO_RELEASE_CHECK ${CMAKE_BINARY_DIR}/host/release_check)
add_custom_command(OUTPUT ${KELO_RELEASE_CHECK}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
  COMMAND ${KELO_HOST_CXX} -std=c++20 -O1 -I${PROJECT_SOURCE_DIR}/src -o ${KELO_RELEASE_CHECK}
          ${kelo_check_sources}
  DEPENDS ${kelo_check_sources} ${kelo_check_headers}
  COMMENT "The release check, for this machine"
  VERBATIM)
add_custom_target(kelo_release_check_tool DEPENDS ${KELO_RELEASE_CHECK})

list(JOIN KELO_RELEASE_TAKEN "," kelo_take)
set(kelo_known ${KELO_PAYLOAD_NAMES})
list(JOIN kelo_known "," kelo_known)
list(JOIN KELO_VERSIONED_PROGRAMS "," kelo_versioned)
list(JOIN kelo_release_instead "," kelo_instead)
list(TRANSFORM KELO_RELEASE_TAKEN PREPEND ${KELO_PAYLOAD_DIR}/ OUTPUT_VARIABLE kelo_taken_files)
add_custom_target(kelo_release_files
  COMMAND ${KELO_RELEASE_CHECK} take ${KELO_RELEASE_DIR} ${KELO_PAYLOAD_DIR}
          --take=${kelo_take} --known=${kelo_known} --versioned=${kelo_versioned} --instead=${kelo_instead}
  BYPRODUCTS ${kelo_taken_files}
  COMMENT "Checking the release folder ${KELO_RELEASE_DIR}"
  VERBATIM)
add_dependencies(kelo_release_files kelo_release_check_tool)
