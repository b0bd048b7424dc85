// Stand-in for the audio library and its add-ons (bass.dll, bassflac.dll,
// basswma.dll): a tiny DLL that the installer only copies.  It exports one
// function so that loading it can be checked.
#include <windows.h>

extern "C" __declspec(dllexport) DWORD KeloStandInVersion() { return 0x02080604; }

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
