#pragma once

#include "platform/core/Services.h"
#include "tests/support/fakes/FakeOpener.h"
#include "tests/support/fakes/FakePower.h"
#include "tests/support/fakes/FakeSound.h"

namespace zor::fakes {

// The alarms' three services as fakes, handed on as AlarmServices.
struct FakeAlarmServices {
    FakeSound sound;
    FakeOpener opener;
    FakePower power;

    operator AlarmServices() { return {sound, opener, power}; }
};

} // namespace zor::fakes
