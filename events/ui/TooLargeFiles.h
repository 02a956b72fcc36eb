#pragma once
// The re-read's word on the event files its scans passed over for their size.

class QWidget;

namespace zor::events::ui {

// Forgets the files noted by earlier scans; called before a re-read scans.
void forgetTooLargeFiles();

// After a re-read: one message box that names every file the scans passed
// over, nothing when there was none. Each file is named once.
void tellTooLargeFiles(QWidget* owner);

} // namespace zor::events::ui
