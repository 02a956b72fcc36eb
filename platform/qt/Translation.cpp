#include "platform/qt/Translation.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <mutex>
#include <utility>

namespace zor {

namespace {

// Qt's translation, read from its file the first time a text is asked for:
// no Qt text shows before a window or a box does, and until then the file
// stays unmapped (a program that sits in its icon may never need it).
class TranslationOnFirstUse : public QTranslator {
public:
    TranslationOnFirstUse(QString file, QObject* parent) : QTranslator(parent), file_(std::move(file)) {}

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        // Asked as the translation is installed: Russian reads left to right,
        // the answer the file gives.
        if (context && sourceText && std::strcmp(context, "QGuiApplication") == 0
            && std::strcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0)
            return QStringLiteral("LTR");
        std::call_once(loaded_, [this] { (void)texts_.load(file_); });
        return texts_.translate(context, sourceText, disambiguation, n);
    }

    bool isEmpty() const override { return false; }

private:
    QString file_;
    mutable std::once_flag loaded_;
    mutable QTranslator texts_;
};

// The file that a translator loading qtbase for the locale would take: the
// most specific of the locale's names that has one.
QString qtTranslationFile(const QLocale& locale)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QString name = locale.name(); // ru_RU
    for (const QString& tail : {name, name.section(u'_', 0, 0)}) {
        const QString file = folder + QStringLiteral("/qtbase_") + tail + QStringLiteral(".qm");
        if (QFile::exists(file))
            return file;
    }
    return QString();
}

} // namespace

bool installRussianQtTexts(QCoreApplication& app)
{
    // Dates too (the calendar's month and day names, the locale's date
    // forms): every widget made from now on takes the default locale.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    // One translator per application, kept as its child; a second call finds it.
    static const QString name = QStringLiteral("zorQtBaseRu");
    if (app.findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return true;
    const QString file = qtTranslationFile(russian);
    if (file.isEmpty())
        return false;
    auto* translator = new TranslationOnFirstUse(file, &app);
    translator->setObjectName(name);
    if (!QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace zor
