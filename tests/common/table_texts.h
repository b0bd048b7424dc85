// A language module as a table of entries (key -> lines) behind the
// wizard's TextSource, with the lookups' first-line, block and placeholder
// rules, for tests and sample programs that show the wizard.  The entries
// are the module's bytes; they are decoded with `codePage`, as the lookups
// decode a module with its own code page (0: the system's).
#pragma once

#include "platform/text_codec.h"
#include "ui/wizard_texts.h"

#include <map>
#include <string>
#include <vector>

namespace kelo::testing {

class TableTexts final : public ui::TextSource {
public:
    std::map<std::string, std::vector<std::string>> entries;
    int codePage = platform::kSystemCodePage;

    std::wstring Text(const std::string& key) override {
        auto e = entries.find(key);
        return e == entries.end() || e->second.empty() ? L"" : platform::Decode(e->second.front(), codePage);
    }
    std::wstring Block(const std::string& key, bool skipFirstLine) override {
        std::string out;
        auto e = entries.find(key);
        if (e == entries.end()) return L"";
        for (std::size_t i = skipFirstLine ? 1 : 0; i < e->second.size(); ++i)
            out += (out.empty() ? "" : "\r\n") + e->second[i];
        return platform::Decode(out, codePage);
    }
    std::wstring FormatText(const std::string& key, const std::vector<std::wstring>& args) override {
        return Substitute(Text(key), args);
    }
    std::wstring FormatBlock(const std::string& key, const std::vector<std::wstring>& args,
                             bool skipFirstLine) override {
        return Substitute(Block(key, skipFirstLine), args);
    }

private:
    static std::wstring Substitute(std::wstring text, const std::vector<std::wstring>& args) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::wstring mark = L"%" + std::to_wstring(i + 1);
            for (std::size_t at; (at = text.find(mark)) != std::wstring::npos;)
                text.replace(at, mark.size(), args[i]);
        }
        return text;
    }
};

}  // namespace kelo::testing
