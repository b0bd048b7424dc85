#include "ui/install_texts.h"

namespace kelo::ui {

Question OlderFileQuestion(bool russianUI, const std::wstring& target, const std::wstring& installed,
                           const std::wstring& fresh) {
    if (russianUI) {
        return {
            // Резонный вопрос
            L"\u0420\u0435\u0437\u043E\u043D\u043D\u044B\u0439 \u0432\u043E\u043F\u0440\u043E\u0441",
            // Устанавливаемый файл ... более старой версии, чем уже установленный.
            L"\u0423\u0441\u0442\u0430\u043D\u0430\u0432\u043B\u0438\u0432\u0430\u0435\u043C\u044B\u0439 \u0444\u0430\u0439\u043B " + target +
                L"\r\n"
                L"\u0431\u043E\u043B\u0435\u0435 \u0441\u0442\u0430\u0440\u043E\u0439 \u0432\u0435\u0440\u0441\u0438\u0438, \u0447\u0435\u043C \u0443\u0436\u0435 \u0443\u0441\u0442\u0430\u043D\u043E\u0432\u043B\u0435\u043D\u043D\u044B\u0439.\r\n\r\n"
                // Действительно ли Вы хотите заменить уже имеющийся / файл версии
                L"\u0414\u0435\u0439\u0441\u0442\u0432\u0438\u0442\u0435\u043B\u044C\u043D\u043E \u043B\u0438 \u0412\u044B \u0445\u043E\u0442\u0438\u0442\u0435 \u0437\u0430\u043C\u0435\u043D\u0438\u0442\u044C \u0443\u0436\u0435 \u0438\u043C\u0435\u044E\u0449\u0438\u0439\u0441\u044F\r\n"
                L"\u0444\u0430\u0439\u043B \u0432\u0435\u0440\u0441\u0438\u0438 " +
                installed +
                // на более старый версии
                L" \u043D\u0430 \u0431\u043E\u043B\u0435\u0435 \u0441\u0442\u0430\u0440\u044B\u0439 \u0432\u0435\u0440\u0441\u0438\u0438 " + fresh + L"?"};
    }
    return {L"Sound question", target +
                                   L" file installing is of older version\r\n"
                                   L"than the same already installed.\r\n\r\n"
                                   L"Do you really want to replace existing\r\n"
                                   L"new file version " +
                                   installed + L" with an older file version " + fresh + L"?"};
}

std::wstring BuiltInListCaption(bool russianUI, const std::wstring& displayName,
                                const std::wstring& englishName, const std::wstring& version) {
    if (russianUI)
        // Установка файлов
        return L"\u0423\u0441\u0442\u0430\u043D\u043E\u0432\u043A\u0430 \u0444\u0430\u0439\u043B\u043E\u0432 " + displayName + L" " + version;
    return englishName + L" " + version + L" files copying...";
}

BilingualText CantInstallFile(const std::wstring& what) {
    // Не удается установить файл
    return {L"Can't install file " + what, L"\u041D\u0435 \u0443\u0434\u0430\u0435\u0442\u0441\u044F \u0443\u0441\u0442\u0430\u043D\u043E\u0432\u0438\u0442\u044C \u0444\u0430\u0439\u043B " + what};
}

BilingualText CantCreateFolder(const std::wstring& folder) {
    // Не удаётся создать папку
    return {L"Can't create " + folder + L".", L"\u041D\u0435 \u0443\u0434\u0430\u0451\u0442\u0441\u044F \u0441\u043E\u0437\u0434\u0430\u0442\u044C \u043F\u0430\u043F\u043A\u0443 " + folder + L"."};
}

BilingualText CantProtectFolder(const std::wstring& folder) {
    // Не удаётся защитить папку ... от изменений другими пользователями.
    return {L"Can't protect " + folder + L" against changes by other users.",
            L"\u041D\u0435 \u0443\u0434\u0430\u0451\u0442\u0441\u044F \u0437\u0430\u0449\u0438\u0442\u0438\u0442\u044C \u043F\u0430\u043F\u043A\u0443 " + folder + L" \u043E\u0442 \u0438\u0437\u043C\u0435\u043D\u0435\u043D\u0438\u0439 \u0434\u0440\u0443\u0433\u0438\u043C\u0438 \u043F\u043E\u043B\u044C\u0437\u043E\u0432\u0430\u0442\u0435\u043B\u044F\u043C\u0438."};
}

}  // namespace kelo::ui
