# The payload: every file that KeloSetup.exe carries, made by the build in
# ${KELO_PAYLOAD_DIR} under the name it is installed with, and the resource
# script that embeds them (type = extension, name = file name without it,
# both upper case, language Russian 1049), with the digest table that the
# installer checks them against (resource PAYLOAD of type DIGEST).
#
#   kelo_payload            target: every payload file is up to date
#   kelo_embed_payload(T)   puts the whole payload into T's resources
#
# The list is complete: a payload file that no rule makes fails the build.
# With a release folder (cmake/release_folder.cmake) the files it holds are
# taken from it instead, and no stand-in goes into the payload.

add_subdirectory(standins)

# The uninstaller, a program of our own: built as bin/uninstall.exe, then
# taken into the payload by a step of its own, where a signing step can sit.
add_executable(uninstaller WIN32
  ${PROJECT_SOURCE_DIR}/src/uninstaller/uninstaller_main_win.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/quiet_terminate_win.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/tick_count_win.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/uninstall.rc)
get_filename_component(kelo_uninstaller_name ${KELO_UNINSTALLER_FILE} NAME_WE)
set_target_properties(uninstaller PROPERTIES OUTPUT_NAME ${kelo_uninstaller_name})
target_link_libraries(uninstaller PRIVATE kelo_win)
target_include_directories(uninstaller PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_options(uninstaller PRIVATE -s -Wl,--tsaware)  # as KeloSetup.exe
kelo_dated(uninstaller)
# The uninstaller ships signed: signed here, before the payload takes it in.
kelo_sign(uninstaller)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/uninstall.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/uninstall.manifest;${CMAKE_CURRENT_SOURCE_DIR}/kelo.ico")
if(NOT KELO_UNINSTALLER_FILE IN_LIST KELO_RELEASE_TAKEN)
  add_custom_command(OUTPUT ${KELO_PAYLOAD_DIR}/${KELO_UNINSTALLER_FILE}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:uninstaller> ${KELO_PAYLOAD_DIR}/${KELO_UNINSTALLER_FILE}
    DEPENDS uninstaller
    COMMENT "Taking ${KELO_UNINSTALLER_FILE} into the payload"
    VERBATIM)
endif()

# The application's data banks: name, size, version offset, width, version.
set(kelo_banks
  "keac|3bs|5179331|6|1|16"
  "keda|3bs|1308444|6|1|0"
  "kena|3bs|8821305|6|1|0"
  "kenb|3bs|4027886|6|1|35"
  "kedw|cok|6000109|5|2|191")
set(kelo_bank_files)
if(KELO_RELEASE_DIR)
  set(kelo_banks)
endif()
foreach(bank IN LISTS kelo_banks)
  string(REPLACE "|" ";" f "${bank}")
  list(GET f 0 name)
  list(GET f 1 ext)
  list(GET f 2 size)
  list(GET f 3 offset)
  list(GET f 4 width)
  list(GET f 5 version)
  set(out ${KELO_PAYLOAD_DIR}/${name}.${ext})
  add_custom_command(OUTPUT ${out}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/standins/make_bank.sh ${out} ${name} ${size} ${offset} ${width} ${version}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/standins/make_bank.sh
    COMMENT "Making the data bank ${name}.${ext}"
    VERBATIM)
  list(APPEND kelo_bank_files ${out})
endforeach()

# Every payload file, as installed: the product's lists (cmake/product.cmake),
# which the installer's own lists are made from too.
set(rc "// Made by the build (resources/payload.cmake): the installer's payload.\n")
string(APPEND rc "#include <windows.h>\n\nLANGUAGE LANG_RUSSIAN, SUBLANG_DEFAULT\n\n")
set(kelo_payload_files)
foreach(file IN LISTS KELO_PAYLOAD_NAMES)
  string(REGEX MATCH "^(.*)\\.([^.]*)$" _ "${file}")
  string(TOUPPER "${CMAKE_MATCH_1}" name)
  string(TOUPPER "${CMAKE_MATCH_2}" type)
  # a type that begins with a digit must be quoted, and a quoted type
  # needs a keyword after it
  string(APPEND rc "${name} \"${type}\" DISCARDABLE \"${KELO_PAYLOAD_DIR}/${file}\"\n")
  list(APPEND kelo_payload_files ${KELO_PAYLOAD_DIR}/${file})
endforeach()

# The digest table: the size and CRC-32 of every payload file, which the
# installer checks each resource against before it writes the file.
set(kelo_digests ${CMAKE_CURRENT_BINARY_DIR}/payload_digests.txt)
add_custom_command(OUTPUT ${kelo_digests}
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/make_digests.sh ${kelo_digests} ${kelo_payload_files}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_digests.sh ${kelo_payload_files}
  COMMENT "The payload's digest table"
  VERBATIM)
string(APPEND rc "\nPAYLOAD DIGEST DISCARDABLE \"${kelo_digests}\"\n")

file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/payload.rc CONTENT "${rc}")
set(KELO_PAYLOAD_RC ${CMAKE_CURRENT_BINARY_DIR}/payload.rc CACHE INTERNAL "")
set(KELO_PAYLOAD_FILES ${kelo_payload_files} ${kelo_digests} CACHE INTERNAL "")

add_custom_target(kelo_payload ALL DEPENDS ${kelo_bank_files} ${kelo_digests} ${KELO_PAYLOAD_DIR}/${KELO_UNINSTALLER_FILE})
if(KELO_RELEASE_DIR)
  add_dependencies(kelo_payload kelo_release_files)
else()
  get_property(standins GLOBAL PROPERTY kelo_standin_targets)
  add_dependencies(kelo_payload ${standins})
endif()

# The language modules and the locale table are made by resources/language.
add_dependencies(kelo_payload language_modules)

function(kelo_embed_payload target)
  target_sources(${target} PRIVATE ${KELO_PAYLOAD_RC})
  set_source_files_properties(${KELO_PAYLOAD_RC} TARGET_DIRECTORY ${target}
    PROPERTIES OBJECT_DEPENDS "${KELO_PAYLOAD_FILES}")
  add_dependencies(${target} kelo_payload)
endfunction()
