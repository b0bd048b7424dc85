// The pure pieces of running a console command with its output captured in a
// temporary file (see console_command.h for the Windows side).
//
//   TempFileLetters     eight lower-case letters, each drawn independently
//                       from the process-wide generator
//   TempFilePath        the "Temp" folder (a backslash added unless it is empty
//                       or ends in one) followed by the letters
//   ConsoleCommandLine  ComSpec " /c " command " > " and the quoted file path
//   CapturedLines       the file's text as lines, each followed by CR LF
#pragma once

#include <string>
#include <string_view>

namespace kelo::probes {

inline constexpr size_t kTempNameLength = 8;

std::string TempFileLetters();
std::string TempFilePath(std::string tempFolder, const std::string& letters);

// A ComSpec that contains a blank is quoted (unless it already is): unquoted,
// Windows would try "C:\Program.exe" and the like first.
std::string ConsoleCommandLine(const std::string& comSpec, const std::string& command,
                               const std::string& tempPath);

// Lines end at CR LF, LF or a lone CR; a last line without an ending counts,
// and empty text is one empty line.  NUL bytes are kept.
std::string CapturedLines(std::string_view text);

}  // namespace kelo::probes
