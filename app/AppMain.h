#pragma once

namespace zor {

// Start-up: the application, the single running copy, the platform services
// and the main window; then the event loop until the main window closes.
int runApplication(int argc, char** argv);

} // namespace zor
