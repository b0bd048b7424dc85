// Whether two folder paths name one folder, as Windows resolves them: when
// both exist, the same folder on the same volume; otherwise the same full
// path with long names, compared without regard to case.  So C:\PROGRA~1\Kelo\,
// C:\Program Files\Kelo\.\ and c:\program files\kelo\ are one folder, and a
// junction or a second drive letter for a folder is that folder too.
#pragma once

#include <string>

namespace kelo::install {

bool IsSameFolder(const std::string& a, const std::string& b);

}  // namespace kelo::install
