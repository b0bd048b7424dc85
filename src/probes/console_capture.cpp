/*
 * Builds the plain strings used to capture a console command's output. It makes the random file
 * letters, the file path and the command line that redirects output into that file. It also turns
 * the captured text into lines that each end in CR LF.
 */
#include "probes/console_capture.h"

#include "platform/path_helpers.h"
#include "platform/random.h"

namespace kelo::probes {

std::string TempFileLetters() {
    std::string letters;
    for (size_t i = 0; i < kTempNameLength; ++i)
        letters += static_cast<char>('a' + platform::RandomBelow(26));
    return letters;
}

std::string TempFilePath(std::string tempFolder, const std::string& letters) {
    platform::AddBackslash(tempFolder);
    return tempFolder + letters;
}

std::string ConsoleCommandLine(const std::string& comSpec, const std::string& command,
                               const std::string& tempPath) {
    // Only a ComSpec with a blank that is not already quoted gets quotes. For example, C:\My
    // Shell\cmd.exe becomes "C:\My Shell\cmd.exe". The empty check on find runs first, so front()
    // is never reached for an empty string.
    bool quote = comSpec.find(' ') != std::string::npos && comSpec.front() != '"';
    std::string program = quote ? "\"" + comSpec + "\"" : comSpec;
    return program + " /c " + command + " > \"" + tempPath + "\"";
}

std::string CapturedLines(std::string_view text) {
    std::string result;
    size_t i = 0;
    // Because this is do-while, empty text still yields one "\r\n". A trailing ending adds no
    // extra empty line: "a\rb\r\n" gives "a\r\nb\r\n".
    do {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        result.append(text.substr(i, end - i));
        result += "\r\n";
        i = end;
        if (i < text.size()) {
            bool carriageReturn = text[i++] == '\r';
            if (carriageReturn && i < text.size() && text[i] == '\n') ++i;
        }
    } while (i < text.size());
    return result;
}

}  // namespace kelo::probes
