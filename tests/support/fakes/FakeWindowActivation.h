#pragma once
// A window activation for tests: shows nothing of its own and keeps each
// request, the window and the token it came with.
// Installed with ScopedInstall<WindowActivation>.

#include "platform/qt/WindowActivation.h"

#include <QByteArray>

#include <vector>

namespace zor::fakes {

class FakeWindowActivation final : public WindowActivation {
public:
    struct Request {
        QWidget* window;
        QByteArray token;
    };

    void activate(QWidget& window, const QByteArray& token) override { requests.push_back({&window, token}); }

    std::vector<Request> requests;
};

} // namespace zor::fakes
