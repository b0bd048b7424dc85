#include "install/install_texts.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace kelo::install {
namespace {

// The expected Russian texts are written here in UTF-8 and converted, so a
// wrong byte in the installer's Windows-1251 escapes shows up.
std::string Cp1251(const std::string& utf8) {
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = utf8, out(utf8.size(), '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    EXPECT_NE(iconv(cd, &src, &inLeft, &dst, &outLeft), static_cast<size_t>(-1));
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

TEST(OlderFileQuestion, EnglishText) {
    const Question q = OlderFileQuestion(false, "C:\\Kelo\\keac.3bs", "20", "16");
    EXPECT_EQ(q.caption, "Sound question");
    EXPECT_EQ(q.text,
              "C:\\Kelo\\keac.3bs file installing is of older version\r\n"
              "than the same already installed.\r\n\r\n"
              "Do you really want to replace existing\r\n"
              "new file version 20 with an older file version 16?");
}

TEST(OlderFileQuestion, RussianText) {
    const Question q = OlderFileQuestion(true, "C:\\Kelo\\Kelo.exe", "2.8.6.10", "2.8.6.4");
    EXPECT_EQ(q.caption, Cp1251("Резонный вопрос"));
    EXPECT_EQ(q.text, Cp1251("Устанавливаемый файл C:\\Kelo\\Kelo.exe\r\n"
                             "более старой версии, чем уже установленный.\r\n\r\n"
                             "Действительно ли Вы хотите заменить уже имеющийся\r\n"
                             "файл версии 2.8.6.10 на более старый версии 2.8.6.4?"));
}

TEST(ListCaption, BuiltInCaptionsByLocale) {
    EXPECT_EQ(BuiltInListCaption(false, "x", "Kelo", "2.8.6d.84"), "Kelo 2.8.6d.84 files copying...");
    EXPECT_EQ(BuiltInListCaption(true, Cp1251("Кело"), "Kelo", "2.8.6d.84"),
              Cp1251("Установка файлов Кело 2.8.6d.84"));
}

TEST(FailureTexts, BothLanguages) {
    const BilingualText file = CantInstallFile("Kelo.exe");
    EXPECT_EQ(file.english, "Can't install file Kelo.exe");
    EXPECT_EQ(file.russian, Cp1251("Не удается установить файл Kelo.exe"));
    const BilingualText folder = CantCreateFolder("C:\\Kelo\\language\\");
    EXPECT_EQ(folder.english, "Can't create C:\\Kelo\\language\\.");
    EXPECT_EQ(folder.russian, Cp1251("Не удаётся создать папку C:\\Kelo\\language\\."));
}

}  // namespace
}  // namespace kelo::install
