#include "platform/qt/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zor {

bool installRussianQtTexts(QCoreApplication& app)
{
    // Dates too (the calendar's month and day names, the locale's date
    // forms): every widget made from now on takes the default locale.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // One translator per application, kept as its child; a second call finds it.
    static const QString name = QStringLiteral("zorQtBaseRu");
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return true;
    auto* translator = new QTranslator(&app);
    translator->setObjectName(name);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace zor
