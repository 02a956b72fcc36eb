#include "widgets/GlobalInstance.h"

#include <gtest/gtest.h>

#include <memory>

namespace zor {
namespace {

class Named;
Named* global = nullptr;

// A window's object that names itself in the global while it lives.
class Named {
public:
    Named() : instance_(global, this) {}

private:
    GlobalInstance<Named> instance_;
};

TEST(GlobalInstance, NamesTheObjectWhileItLivesAndLeavesALaterOneNamed)
{
    auto first = std::make_unique<Named>();
    EXPECT_EQ(global, first.get());
    first.reset();
    EXPECT_EQ(global, nullptr);

    // A second object made while the first lives takes the name over; the
    // first, going, does not take it from it.
    first = std::make_unique<Named>();
    auto second = std::make_unique<Named>();
    EXPECT_EQ(global, second.get());
    first.reset();
    EXPECT_EQ(global, second.get());
    second.reset();
    EXPECT_EQ(global, nullptr);
}

} // namespace
} // namespace zor
