#pragma once
// The fixed text of the help window.

#include <QString>

namespace zor::text {

// The help window's 30 lines, each meant to be centred, joined with "\n".
QString helpText();

} // namespace zor::text
