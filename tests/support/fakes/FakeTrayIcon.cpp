#include "tests/support/fakes/FakeTrayIcon.h"

namespace zor::fakes {

bool FakeTrayIcon::available = true;
FakeTrayIcon* FakeTrayIcon::last = nullptr;

FakeTrayIcon::FakeTrayIcon(QObject* parent) : TrayIcon(parent), available_(available)
{
    last = this;
}

FakeTrayIcon::~FakeTrayIcon()
{
    if (last == this)
        last = nullptr;
}

TrayIcon* FakeTrayIconFactory::make(QObject* parent)
{
    return new FakeTrayIcon(parent);
}

} // namespace zor::fakes
