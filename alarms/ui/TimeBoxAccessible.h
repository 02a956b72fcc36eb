#pragma once
// The alarm editor's time boxes as a screen reader reads them: by their
// names («Час», «Минута», «Секунда») with the time as their value. Qt's own
// interface of a combo box on this system gives its text as its name, so a
// user would hear only "00".

namespace zor::alarms {

// Installs, once, the interface of the combo boxes whose property "timeBox"
// is true (set in the form, so before the box can be asked for its interface).
void installTimeBoxAccessible();

} // namespace zor::alarms
