#pragma once
// Walks a window with the keyboard alone, as a user without a mouse does, and
// reads its controls through the accessibility API, as a screen reader does.
// The window need not be active: the walk follows the window's own focus.

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace zor::testing {

// The widget that has the keyboard focus in the window, if any.
inline QWidget* focusIn(QWidget* window)
{
    QWidget* focus = window->focusWidget();
    if (!focus)
        focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : nullptr;
}

inline QList<QWidget*> tabbableControls(QWidget* window);

struct TabWalk {
    // The controls the focus reached, starting with the one it had.
    QList<QWidget*> stops;
    // The controls that kept the focus on Tab and let it go only on Ctrl+Tab.
    QList<QWidget*> neededCtrlTab;
    // The focus came back to the first stop.
    bool closed = false;
    // The control that kept the focus on Tab and Ctrl+Tab alike, if any.
    QWidget* stuckAt = nullptr;
};

// Presses Tab (Ctrl+Tab where Tab stays inside a control) until the focus
// comes back to where it started, at most `limit` times.
inline TabWalk walkTab(QWidget* window, int limit = 100)
{
    TabWalk walk;
    QWidget* start = focusIn(window);
    if (!start)
        return walk;
    walk.stops << start;
    for (int i = 0; i < limit; ++i) {
        QWidget* before = focusIn(window);
        QTest::keyClick(before, Qt::Key_Tab);
        QWidget* after = focusIn(window);
        if (after == before) {
            QTest::keyClick(before, Qt::Key_Tab, Qt::ControlModifier);
            after = focusIn(window);
            if (after != before)
                walk.neededCtrlTab << before;
        }
        if (after == before || !after) {
            // A window of one control has nowhere else for the focus to go.
            walk.closed = after == start && tabbableControls(window) == QList<QWidget*>{start};
            if (!walk.closed)
                walk.stuckAt = before;
            return walk;
        }
        if (after == start) {
            walk.closed = true;
            return walk;
        }
        walk.stops << after;
    }
    return walk;
}

// A part of a control that takes the focus for the whole or hands it on: the
// line edit inside a spin box or a combo box.
inline bool isPartOfAControl(const QWidget* widget)
{
    if (widget->focusProxy())
        return true;
    const QWidget* parent = widget->parentWidget();
    return parent && parent->focusProxy() == widget;
}

// The controls of the window that Tab can reach: shown, enabled, taking the
// focus by Tab, and not standing in for another control.
inline QList<QWidget*> tabbableControls(QWidget* window)
{
    QList<QWidget*> result;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (isPartOfAControl(w) || qobject_cast<QScrollBar*>(w))
            continue;
        if (w->window() != window)
            continue;
        result << w;
    }
    return result;
}

// The tabbable controls a screen reader could not tell apart: each as
// "objectName: what is wrong". Empty when every control has a name and a
// role that says what it is.
inline QStringList silentControls(QWidget* window)
{
    QStringList faults;
    for (QWidget* w : tabbableControls(window)) {
        const QString who = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (!a) {
            faults << who + QStringLiteral(": no accessible interface");
            continue;
        }
        if (a->text(QAccessible::Name).trimmed().isEmpty())
            faults << who + QStringLiteral(": no name");
        const QAccessible::Role role = a->role();
        if (role == QAccessible::Client || role == QAccessible::NoRole || role == QAccessible::Pane)
            faults << who + QStringLiteral(": no role that says what it is");
    }
    return faults;
}

} // namespace zor::testing
