#include "app/StoreNotices.h"

#include "app/MainU.h"
#include "platform/core/TextFile.h"
#include "platform/qt/Boxes.h"
#include "settings/file/RegLayout.h"

#include <QApplication>
#include <QTimer>

namespace zor {

namespace {

// At most ten numbers, then how many more.
std::string lineList(const std::vector<std::size_t>& numbers)
{
    constexpr std::size_t Shown = 10;
    std::string out;
    for (std::size_t i = 0; i < numbers.size() && i < Shown; ++i)
        out += (i ? ", " : "") + std::to_string(numbers[i]);
    if (numbers.size() > Shown)
        out += " и ещё " + std::to_string(numbers.size() - Shown);
    return out;
}

} // namespace

std::string storeNoticeText(const StoreNotice& notice)
{
    const std::string& file = notice.path;
    switch (notice.kind) {
    case StoreNotice::Kind::LinesNotUnderstood: {
        const bool one = notice.lines.size() == 1;
        return "В файле настроек " + file + (one ? " не понята строка " : " не поняты строки ") +
               lineList(notice.lines) + (one ? ". Она пропущена" : ". Они пропущены") +
               ", остальные настройки прочитаны; при записи настроек " +
               (one ? "эта строка останется" : "эти строки останутся") + " в файле как есть.";
    }
    case StoreNotice::Kind::HeaderMissing:
        return "В файле настроек " + file + " нет первой строки «" + settings::reglayout::HeaderText
               + "»; она будет добавлена при записи настроек.";
    case StoreNotice::Kind::FileNotText:
        return "Файл настроек " + file +
               " не читается: это не текст. Программа работает с настройками по умолчанию; "
               "при первой записи настроек этот файл будет отложен в сторону с окончанием «.unreadable».";
    case StoreNotice::Kind::FileTooDeep:
        return "Файл настроек " + file + " не читается: в строке " + lineList(notice.lines) + " ключ вложен глубже "
               + std::to_string(settings::reglayout::MaxKeyDepth)
               + " уровней. Программа работает с настройками по умолчанию; "
                 "при первой записи настроек этот файл будет отложен в сторону с окончанием «.unreadable».";
    case StoreNotice::Kind::FileUnopenable:
        return "Файл настроек " + file +
               " не открывается. Программа работает с настройками по умолчанию и не сможет их записать.";
    case StoreNotice::Kind::FileTooLarge:
        return "Файл настроек " + file + " слишком велик: он больше " + std::to_string(MaxReadBytes >> 20) +
               " МБ, столько программа не читает. Программа работает с настройками по умолчанию "
               "и не сможет их записать.";
    case StoreNotice::Kind::MovedAside:
        return "Файл настроек " + file + " не читался и отложен как " + notice.keptPath +
               "; настройки записаны в новый файл.";
    case StoreNotice::Kind::RewrittenInUtf16:
        return "Файл настроек " + file + " был в кодировке Windows-1251 (формат «" + settings::reglayout::OldHeader
               + "»), а в записанных настройках есть знак, которого в ней нет. Файл переписан в формате «"
               + settings::reglayout::HeaderText + "» в кодировке UTF-16LE; прежние настройки в нём сохранены.";
    }
    return {};
}

StoreNotices::StoreNotices(StoreNoticeSource& store, QObject* parent) : QObject(parent), store_(store)
{
    // The store calls this in the middle of an operation; the box comes after.
    store_.setNoticeListener([this] { QTimer::singleShot(0, this, [this] { show(); }); });
}

StoreNotices::~StoreNotices()
{
    store_.setNoticeListener({});
}

void StoreNotices::show()
{
    QString text;
    for (const StoreNotice& notice : store_.takeNotices()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += QString::fromStdString(storeNoticeText(notice));
    }
    if (!text.isEmpty())
        boxes().message(fmMain, QApplication::applicationName(), text);
}

} // namespace zor
