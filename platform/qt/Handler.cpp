#include "platform/qt/Handler.h"

#include "platform/qt/Boxes.h"

#include <QString>

#include <exception>

namespace zor {

bool runHandler(QWidget* parent, const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& e) {
        showError(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        // Nothing to tell about it: the box shows an empty message.
        showError(parent, QString());
    }
    return false;
}

} // namespace zor
