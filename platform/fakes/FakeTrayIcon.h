#pragma once
// A tray icon for tests: keeps what it was set to; tests call doubleClick().

#include "platform/qt/TrayIcon.h"

#include <QString>

namespace zor::fakes {

class FakeTrayIcon final : public zor::TrayIcon {
    Q_OBJECT
public:
    explicit FakeTrayIcon(QObject* parent = nullptr);
    ~FakeTrayIcon() override;

    bool isAvailable() const override { return available_; }
    void setIcon(const QIcon& i) override { icon = i; }
    void setToolTip(const QString& tip) override { toolTip = tip; }
    void setContextMenu(QMenu* m) override { menu = m; }
    void show() override { visible = true; }
    void hide() override { visible = false; }

    void doubleClick() { Q_EMIT doubleClicked(); }

    // The factory TrayGuard installs.
    static TrayIcon* make(QObject* parent);

    // What isAvailable() answers for icons made from now on.
    static bool available;
    // The icon made most recently (nullptr once it is destroyed).
    static FakeTrayIcon* last;

    QMenu* menu = nullptr;
    bool visible = false;
    QIcon icon;
    QString toolTip;

private:
    bool available_;
};

// Makes createTrayIcon() give FakeTrayIcons for the life of the guard.
class TrayGuard {
public:
    TrayGuard() : previous_(installTrayIconFactory(&FakeTrayIcon::make)) {}
    ~TrayGuard() { installTrayIconFactory(previous_); }
    TrayGuard(const TrayGuard&) = delete;
    TrayGuard& operator=(const TrayGuard&) = delete;

private:
    TrayIconFactory previous_;
};

} // namespace zor::fakes
