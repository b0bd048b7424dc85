// The handler that std::terminate calls, for KeloSetup.exe and uninstall.exe.
// The runtime's own handler prints the exception's demangled type to the
// standard error stream, which a GUI program does not have, and brings the
// whole demangler (about 46 KB) into the exe.  This one ends the process as
// that one does after printing.  Linked into the programs themselves: the
// runtime's reference to the handler must find it before the runtime's copy.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
