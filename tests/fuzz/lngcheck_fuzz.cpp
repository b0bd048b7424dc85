// Fuzz target: the translators' checker over any bytes, including its
// decoding of the text in the module's code page.
#include "fuzz_check.h"
#include "lang/module_reader.h"
#include "module_check.h"

using namespace kelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    const auto problems = lngcheck::CheckModule(bytes);
    const int lines = static_cast<int>(lang::SplitModuleLines(bytes).size());
    for (const lngcheck::Problem& p : problems) {
        FUZZ_CHECK(p.line >= 0 && p.line <= lines + 1);
        FUZZ_CHECK(!p.text.empty());
    }
    return 0;
}
