#pragma once
// The spin field as a screen reader reads it: a spin box with the field's
// name and the number its text shows as its value, with the 32-bit bounds.
// The same interface answers for the field before its spin box exists and
// for the spin box once it is made, so nothing depends on the lazy making.

namespace zor {

// Installs, once, the interface of every SpinEdit and of the spin box in it.
void installSpinEditAccessible();

} // namespace zor
