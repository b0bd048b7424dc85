// Running one command through the command interpreter, invisibly, and
// capturing what it prints (Windows side).
//
// RunConsoleCommand starts "%ComSpec% /c COMMAND" in its own hidden console
// and process group with its standard output redirected into a temporary file
// named by eight random letters in the "Temp" folder (the current folder when
// "Temp" is unset), waits for it without a time limit, and returns the file's
// lines, each followed by CR LF, converted from the OEM to the ANSI code page.
// The temporary file is created here first, so that it cannot be a file that
// already existed (other letters are drawn when the name is taken), and it is
// deleted again on every path.  Nothing is ever shown and no failure is passed
// on: without "ComSpec" (or with one longer than 259 characters) the result is
// empty; when the command cannot run or prints nothing it is one CR LF.
//
// OemTextToAnsi converts text from the OEM to the ANSI code page; the result
// has the same length, NUL bytes included.
#pragma once

#include <string>

namespace kelo::probes {

std::string RunConsoleCommand(const std::string& command);
std::string OemTextToAnsi(const std::string& text);

}  // namespace kelo::probes
