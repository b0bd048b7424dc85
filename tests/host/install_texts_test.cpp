#include "ui/install_texts.h"

#include <gtest/gtest.h>

namespace kelo::ui {
namespace {

// The expected texts are written out here in full, apart from the table
// they come from, so that a wrong letter there shows up.

TEST(OlderFileQuestion, EnglishText) {
    const Question q = OlderFileQuestion(false, L"C:\\Kelo\\keac.3bs", L"20", L"16");
    EXPECT_EQ(q.caption, L"Sound question");
    EXPECT_EQ(q.text,
              L"C:\\Kelo\\keac.3bs file installing is of older version\r\n"
              L"than the same already installed.\r\n\r\n"
              L"Do you really want to replace existing\r\n"
              L"new file version 20 with an older file version 16?");
}

TEST(OlderFileQuestion, RussianText) {
    // A path of another script stays as it came.
    const Question q = OlderFileQuestion(true, L"C:\\Kelo表\\Kelo.exe", L"2.8.6.10", L"2.8.6.4");
    EXPECT_EQ(q.caption, L"Резонный вопрос");
    EXPECT_EQ(q.text, L"Устанавливаемый файл C:\\Kelo表\\Kelo.exe\r\n"
                      L"более старой версии, чем уже установленный.\r\n\r\n"
                      L"Действительно ли Вы хотите заменить уже имеющийся\r\n"
                      L"файл версии 2.8.6.10 на более старый версии 2.8.6.4?");
}

TEST(ListCaption, BuiltInCaptionsByLocale) {
    EXPECT_EQ(BuiltInListCaption(false, L"x", L"Kelo", L"2.8.6d.84"), L"Kelo 2.8.6d.84 files copying...");
    EXPECT_EQ(BuiltInListCaption(true, L"Кело", L"Kelo", L"2.8.6d.84"),
              L"Установка файлов Кело 2.8.6d.84");
}

TEST(FailureTexts, BothLanguages) {
    const product::BilingualText file = CantInstallFile(L"Kelo.exe");
    EXPECT_EQ(file.english, L"Can't install file Kelo.exe");
    EXPECT_EQ(file.russian, L"Не удается установить файл Kelo.exe");
    const product::BilingualText folder = CantCreateFolder(L"C:\\Кело\\language\\");
    EXPECT_EQ(folder.english, L"Can't create C:\\Кело\\language\\.");
    EXPECT_EQ(folder.russian, L"Не удаётся создать папку C:\\Кело\\language\\.");
}

}  // namespace
}  // namespace kelo::ui
