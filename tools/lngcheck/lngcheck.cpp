// lngcheck: checks language module files for the translators.
//
//   lngcheck FILE.lng [FILE.lng ...]
//
// Prints "FILE: line N: problem" (or "FILE: problem") for every problem and
// "FILE: ok" for a clean file.  Exit code 0 when every file is clean, 1 when
// any has problems, 2 for a wrong command line or a file that cannot be read.
#include "module_check.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: lngcheck FILE.lng [FILE.lng ...]\n");
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            status = 2;
            continue;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto problems = kelo::lngcheck::CheckModule(bytes);
        for (const auto& p : problems) {
            if (p.line > 0)
                std::printf("%s: line %d: %s\n", argv[i], p.line, p.text.c_str());
            else
                std::printf("%s: %s\n", argv[i], p.text.c_str());
        }
        if (problems.empty()) std::printf("%s: ok\n", argv[i]);
        else if (status == 0) status = 1;
    }
    return status;
}
