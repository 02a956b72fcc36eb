#pragma once
// The today notice on Windows is the tray icon's own message, which the
// system shows as a notification: this notifier has no service of its own to
// try and answers at once that it showed nothing, so the icon says it.

#include "platform/qt/DesktopNotifier.h"

namespace zor {

class TrayMessageNotifier final : public DesktopNotifier {
    Q_OBJECT
public:
    using DesktopNotifier::DesktopNotifier;

    void notify(const DesktopNotice& notice) override;
};

} // namespace zor
