#pragma once
// Access letters as a keyboard user meets them: the letter after a single &
// in a caption, Alt with that letter pressing the control or opening the menu.

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace zor::testing {

// The caption as it is shown: the access letter's & taken out, && as one &.
inline QString shownCaption(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// The access letter of a caption in lower case; a null character when it has none.
inline QChar accessLetter(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] != QLatin1Char('&'))
            return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

inline bool hasCyrillicLetter(const QString& text)
{
    for (QChar c : text)
        if (c.isLetter() && c.script() == QChar::Script_Cyrillic)
            return true;
    return false;
}

// What is wrong with a set of captions that share their access letters (one
// window's controls, one menu's entries), each as "caption: fault": a caption
// with a Russian letter but no access letter, a Latin access letter (it would
// stand for the same key as a shortcut on a Latin layout), a letter another
// caption has.
inline QStringList accessLetterFaults(const QStringList& captions)
{
    QStringList faults;
    QMap<QChar, QString> taken;
    for (const QString& caption : captions) {
        const QChar letter = accessLetter(caption);
        if (letter.isNull()) {
            if (hasCyrillicLetter(caption))
                faults << caption + QStringLiteral(": no access letter");
            continue;
        }
        if (letter.isLetter() && letter.script() != QChar::Script_Cyrillic)
            faults << caption + QStringLiteral(": a Latin access letter");
        if (taken.contains(letter))
            faults << caption + QStringLiteral(": the letter of ") + taken[letter];
        else
            taken[letter] = caption;
    }
    return faults;
}

// The captions of a window's buttons and check boxes, and of the labels that
// name a control.
inline QStringList controlCaptions(QWidget* window)
{
    QStringList captions;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && b->isVisibleTo(window) && !b->text().isEmpty())
            captions << b->text();
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->window() == window && l->buddy() && accessLetter(l->text()) != QChar())
            captions << l->text();
    return captions;
}

// The captions of a menu's entries, separators left out.
inline QStringList entryCaptions(const QList<QAction*>& actions)
{
    QStringList captions;
    for (const QAction* a : actions)
        if (!a->isSeparator())
            captions << a->text();
    return captions;
}

} // namespace zor::testing
