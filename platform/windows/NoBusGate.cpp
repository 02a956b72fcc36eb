// Windows has no desktop message bus for Qt to wait on: the gate lets
// everything through.
#include "platform/qt/BusGate.h"

namespace zor {

namespace {

class NoBusGate final : public BusGate {
public:
    bool silent() const override { return false; }
    void settle() override {}
};

} // namespace

std::unique_ptr<BusGate> makeBusGate()
{
    return std::make_unique<NoBusGate>();
}

} // namespace zor
