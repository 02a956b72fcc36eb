#pragma once
// A tray icon for tests: keeps what it was set to; tests call click() and
// doubleClick(), choose the kind of notification area with statusNotifier and
// bring one up or take it away with setAvailable().
// Installed with ScopedInstall<TrayIconFactory> and a FakeTrayIconFactory.

#include "platform/qt/TrayIcon.h"

#include <QString>

#include <vector>

namespace zor::fakes {

class FakeTrayIcon final : public zor::TrayIcon {
    Q_OBJECT
public:
    explicit FakeTrayIcon(QObject* parent = nullptr);
    ~FakeTrayIcon() override;

    bool isAvailable() const override { return available_; }
    bool clickActivates() const override { return statusNotifier && visible; }
    void setIcon(const QIcon& i) override { icon = i; }
    void setToolTip(const QString& tip) override { toolTip = tip; }
    void setContextMenu(QMenu* m) override { menu = m; }
    void show() override
    {
        visible = true;
        ++shows;
    }
    void hide() override { visible = false; }
    void showMessage(const QString& title, const QString& text) override { messages.push_back({title, text}); }

    void click() { Q_EMIT clicked(); }
    // What an XEmbed tray reports for a double-click: its first press, then the double-click.
    void doubleClick()
    {
        Q_EMIT clicked();
        Q_EMIT doubleClicked();
    }
    void clickMessage() { Q_EMIT messageClicked(); }
    void setAvailable(bool on) { available_ = on; }

    // What isAvailable() answers for icons made from now on.
    static bool available;
    // The icon made most recently (nullptr once it is destroyed).
    static FakeTrayIcon* last;

    QMenu* menu = nullptr;
    bool visible = false;
    // How often show() was called.
    int shows = 0;
    // Shown as a StatusNotifier item rather than docked into an XEmbed tray.
    bool statusNotifier = false;
    QIcon icon;
    QString toolTip;
    struct Message {
        QString title;
        QString text;
    };
    std::vector<Message> messages;

private:
    bool available_;
};

// Makes FakeTrayIcons; tests install it in place of the system's factory.
class FakeTrayIconFactory final : public zor::TrayIconFactory {
public:
    TrayIcon* make(QObject* parent) override;
};

} // namespace zor::fakes
