// Whole-file reads against real files: the sharing the caller grants
// decides whether a file that someone holds open can be read.
#include "platform/whole_file.h"

#include "platform/unique_handle.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace kelo::platform {
namespace {

// Bytes larger than one read, with every byte value, so that a read that
// stops early or drops a byte shows.
std::string SampleBytes() {
    std::string bytes;
    for (int i = 0; i < 40000; ++i) bytes.push_back(static_cast<char>(i * 7));
    return bytes;
}

UniqueFile Open(const std::string& path, DWORD access, DWORD share) {
    return UniqueFile(::CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr));
}

TEST(WholeFile, ReadsEveryByteWithTheSharingItIsGiven) {
    testing::TempFolder dir("whole_file");
    const std::string path = dir / "sample.bin";
    {
        UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(file);
        const std::string bytes = SampleBytes();
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    }
    const WholeFile plain = ReadWholeFile(path, FILE_SHARE_READ);
    EXPECT_TRUE(plain.complete);
    EXPECT_EQ(plain.bytes, SampleBytes());

    // Someone writing it: only a reader that lets others write gets in.
    const UniqueFile writer = Open(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(writer);
    const WholeFile refused = ReadWholeFile(path, FILE_SHARE_READ);
    EXPECT_FALSE(refused.complete);
    EXPECT_TRUE(refused.bytes.empty());
    const WholeFile shared = ReadWholeFile(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_TRUE(shared.complete);
    EXPECT_EQ(shared.bytes, SampleBytes());

    EXPECT_FALSE(ReadWholeFile(dir / "missing.bin", FILE_SHARE_READ).complete);
}

TEST(WholeFile, AnOpenFileIsReadFromItsStartWhereverItStands) {
    testing::TempFolder dir("whole_file");
    const std::string path = dir / "module.lng";
    {
        UniqueFile file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.get(), "[Next]\r\nNext\r\n", 14, &written, nullptr));
    }
    const UniqueFile file = Open(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(file);
    ASSERT_EQ(ReadWholeFile(file.get()).bytes, "[Next]\r\nNext\r\n");
    const WholeFile again = ReadWholeFile(file.get());  // the first read left it at the end
    EXPECT_TRUE(again.complete);
    EXPECT_EQ(again.bytes, "[Next]\r\nNext\r\n");
}

}  // namespace
}  // namespace kelo::platform
