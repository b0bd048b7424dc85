# Makes one shipped text file from its editable source: LF line ends become
# CR LF and the UTF-8 text is converted to the file's Windows code page.
#
#   cmake -DSOURCE=in.utf8 -DTARGET=out.lng -DCODEPAGE=CP1251
#         [-DNO_FINAL_BREAK=ON] [-DICONV=/usr/bin/iconv] -P convert_text.cmake
#
# iconv is called without //TRANSLIT, so a character that the code page
# lacks fails the build instead of turning into "?" in the shipped file.
# Nothing is left at TARGET after a failure.
if(NOT DEFINED ICONV)
  set(ICONV iconv)
endif()
foreach(var SOURCE TARGET CODEPAGE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "convert_text.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE "${TARGET}")

# The source must be plain UTF-8 with LF line ends: a BOM would be shipped
# as bytes in front of the title line, a CR would be doubled below, and a
# Ctrl-Z would end the file for the installer's reader.
file(READ "${SOURCE}" head LIMIT 3 HEX)
if(head STREQUAL "efbbbf")
  message(FATAL_ERROR "${SOURCE}: remove the byte-order mark")
endif()
file(READ "${SOURCE}" text)
string(ASCII 13 cr)
string(ASCII 26 ctrl_z)
string(FIND "${text}" "${cr}" at_cr)
string(FIND "${text}" "${ctrl_z}" at_ctrl_z)
if(NOT at_cr EQUAL -1 OR NOT at_ctrl_z EQUAL -1)
  message(FATAL_ERROR "${SOURCE}: CR or Ctrl-Z byte in the text; keep LF line ends")
endif()

if(NO_FINAL_BREAK)
  string(REGEX REPLACE "\n+$" "" text "${text}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")

set(crlf "${TARGET}.crlf")
file(WRITE "${crlf}" "${text}")
execute_process(
  COMMAND ${ICONV} -f UTF-8 -t ${CODEPAGE}
  INPUT_FILE "${crlf}"
  OUTPUT_FILE "${TARGET}.part"
  ERROR_VARIABLE iconv_error
  RESULT_VARIABLE iconv_result)
file(REMOVE "${crlf}")
if(NOT iconv_result EQUAL 0)
  file(REMOVE "${TARGET}.part")
  message(FATAL_ERROR "${SOURCE}: not convertible to ${CODEPAGE}: ${iconv_error}")
endif()
file(RENAME "${TARGET}.part" "${TARGET}")
