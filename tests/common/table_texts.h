// A language module as a table of entries (key -> lines) behind the
// wizard's TextSource, with the lookups' first-line, block and placeholder
// rules, for tests and sample programs that show the wizard.
#pragma once

#include "ui/wizard_texts.h"

#include <map>
#include <string>
#include <vector>

namespace kelo::testing {

class TableTexts final : public ui::TextSource {
public:
    std::map<std::string, std::vector<std::string>> entries;

    std::string Text(const std::string& key) override {
        auto e = entries.find(key);
        return e == entries.end() || e->second.empty() ? "" : e->second.front();
    }
    std::string Block(const std::string& key, bool skipFirstLine) override {
        std::string out;
        auto e = entries.find(key);
        if (e == entries.end()) return out;
        for (std::size_t i = skipFirstLine ? 1 : 0; i < e->second.size(); ++i)
            out += (out.empty() ? "" : "\r\n") + e->second[i];
        return out;
    }
    std::string FormatText(const std::string& key, const std::vector<std::string>& args) override {
        return Substitute(Text(key), args);
    }
    std::string FormatBlock(const std::string& key, const std::vector<std::string>& args,
                            bool skipFirstLine) override {
        return Substitute(Block(key, skipFirstLine), args);
    }

private:
    static std::string Substitute(std::string text, const std::vector<std::string>& args) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string mark = "%" + std::to_string(i + 1);
            for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
                text.replace(at, mark.size(), args[i]);
        }
        return text;
    }
};

}  // namespace kelo::testing
