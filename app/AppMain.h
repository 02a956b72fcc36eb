#pragma once

namespace zor {

// Start-up: the application, the single running copy, the platform services
// and the program in its icon; then the event loop until the program ends.
int runApplication(int argc, char** argv);

} // namespace zor
