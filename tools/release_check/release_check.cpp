// The release check: takes the program files of a release from a folder into
// the payload, or refuses them, before anything is embedded.
//
//   release_check take RELEASE_DIR PAYLOAD_DIR --take=TAKE --known=KNOWN
//                 --versioned=VERSIONED --instead=INSTEAD
//       TAKE: the files to take from the folder (each must be there and not
//       empty); KNOWN: every name a list of the product gives (anything else
//       in the folder is refused); VERSIONED: the executables that must carry
//       a FileVersion; INSTEAD: the files of TAKE that replace one the build
//       makes (said so).  Lists are comma-separated.  Prints each file's
//       version as the installer will read it; on success copies the files
//       into PAYLOAD_DIR (a file whose bytes are already there is left alone,
//       so nothing after it is made again).  Exit code 1 when anything is
//       refused, and then nothing is copied.
//   release_check resource EXE TYPE NAME
//       Writes the bytes of a resource of EXE (string type and name) to
//       standard output; exit code 1 when it has none.
//   release_check list FILE...
//       What the installer carries: one line per file, name, size, version
//       as the installer reads it, CRC-32.
#include "install/payload_digest.h"
#include "pe_image.h"
#include "release_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using kelo::release::RefusalsOf;
using kelo::release::VersionAsInstallerReads;

namespace {

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

bool ReadWhole(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteIfChanged(const fs::path& path, const std::string& bytes) {
    std::string old;
    if (fs::exists(path) && ReadWhole(path, old) && old == bytes) return true;
    const fs::path temporary = path.string() + ".taking";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

int Take(const fs::path& folder, const fs::path& payload, const std::vector<std::string>& take,
         const std::set<std::string>& known, const std::set<std::string>& versioned,
         const std::set<std::string>& instead) {
    int refused = 0;
    auto refuse = [&](const std::string& name, const std::string& why) {
        std::cerr << "release folder " << folder.string() << ": " << name << ": " << why << "\n";
        ++refused;
    };
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        std::cerr << "release folder " << folder.string() << ": not a folder\n";
        return 1;
    }
    const std::set<std::string> taken(take.begin(), take.end());
    std::vector<std::string> present;
    for (const auto& entry : fs::directory_iterator(folder, error)) present.push_back(entry.path().filename().string());
    if (error) {
        std::cerr << "release folder " << folder.string() << ": cannot be read: " << error.message() << "\n";
        return 1;
    }
    std::sort(present.begin(), present.end());
    for (const std::string& name : present) {
        if (!known.count(name))
            refuse(name, "no list of the product names this file (a misspelt name would install nothing "
                         "in its place)");
        else if (!taken.count(name))
            refuse(name, "appeared after the build was configured: run cmake again");
    }

    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : take) {
        const fs::path path = folder / name;
        std::string bytes;
        if (!fs::exists(fs::symlink_status(path, error))) {
            refuse(name, "missing");
            continue;
        }
        if (!fs::is_regular_file(path, error)) {
            refuse(name, "not a file");
            continue;
        }
        if (!ReadWhole(path, bytes)) {
            refuse(name, "cannot be read");
            continue;
        }
        const auto refusals = RefusalsOf(name, bytes, versioned.count(name) > 0);
        for (const std::string& why : refusals) refuse(name, why);
        std::cout << "release: " << name << ", " << bytes.size() << " bytes, version "
                  << VersionAsInstallerReads(name, bytes)
                  << (instead.count(name) ? ", from the release folder instead of the one built here" : "") << "\n";
        if (refusals.empty()) files.emplace_back(name, std::move(bytes));
    }
    if (refused) {
        std::cerr << "release folder " << folder.string() << ": " << refused
                  << " problem(s); nothing was taken into the payload\n";
        return 1;
    }
    for (const auto& [name, bytes] : files) {
        if (!WriteIfChanged(payload / name, bytes)) {
            std::cerr << "release: cannot write " << (payload / name).string() << "\n";
            return 1;
        }
    }
    return 0;
}

int List(int count, char** paths) {
    std::printf("%-24s %10s  %-16s %s\n", "file", "size", "version", "CRC-32");
    for (int i = 0; i < count; ++i) {
        const fs::path path = paths[i];
        std::string bytes;
        if (!ReadWhole(path, bytes)) {
            std::cerr << "release_check: cannot read " << path.string() << "\n";
            return 1;
        }
        const std::string name = path.filename().string();
        std::printf("%-24s %10zu  %-16s %08x\n", name.c_str(), bytes.size(),
                    VersionAsInstallerReads(name, bytes).c_str(),
                    static_cast<unsigned>(kelo::install::Crc32(bytes.data(), bytes.size())));
    }
    return 0;
}

int Resource(const fs::path& exe, const std::string& type, const std::string& name) {
    std::string bytes;
    if (!ReadWhole(exe, bytes)) {
        std::cerr << "release_check: cannot read " << exe.string() << "\n";
        return 1;
    }
    const auto data = kelo::release::NamedResource(bytes, type, name);
    if (!data) {
        std::cerr << "release_check: " << exe.string() << " has no resource " << type << "/" << name << "\n";
        return 1;
    }
    std::cout.write(data->data(), static_cast<std::streamsize>(data->size()));
    return std::cout.flush() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "take" && argc == 8) {
        // Each list after its option's name, so that an empty list is still an argument.
        std::vector<std::string> lists[4];
        const char* names[4] = {"--take=", "--known=", "--versioned=", "--instead="};
        for (int i = 0; i < 4; ++i) {
            const std::string argument = argv[4 + i];
            if (argument.rfind(names[i], 0) != 0) {
                std::cerr << "release_check: expected " << names[i] << "LIST, not " << argument << "\n";
                return 2;
            }
            lists[i] = SplitCommas(argument.substr(std::string(names[i]).size()));
        }
        return Take(argv[2], argv[3], lists[0], {lists[1].begin(), lists[1].end()},
                    {lists[2].begin(), lists[2].end()}, {lists[3].begin(), lists[3].end()});
    }
    if (command == "resource" && argc == 5) return Resource(argv[2], argv[3], argv[4]);
    if (command == "list" && argc > 2) return List(argc - 2, argv + 2);
    std::cerr << "usage: release_check take RELEASE_DIR PAYLOAD_DIR --take=LIST --known=LIST --versioned=LIST "
                 "--instead=LIST\n"
                 "       release_check resource EXE TYPE NAME\n"
                 "       release_check list FILE...\n";
    return 2;
}
