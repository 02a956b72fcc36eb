// The display test of the start: a display named by X, by Wayland or by Qt's
// own platform choice; a variable that is set but empty names none.
#include "platform/qt/Display.h"

#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <optional>

namespace zor {
namespace {

using testing::ScopedEnv;

TEST(Display, IsThereWhenTheSessionOrQtNamesOne)
{
    const std::optional<QByteArray> unset;
    const struct {
        std::optional<QByteArray> x, wayland, qpa;
        bool expected;
    } cases[] = {
        {unset, unset, unset, false},
        {QByteArray(":0"), unset, unset, true},
        {unset, QByteArray("wayland-0"), unset, true},
        {unset, unset, QByteArray("offscreen"), true},
        {QByteArray(""), QByteArray(""), QByteArray(""), false},
        {QByteArray(""), QByteArray("wayland-1"), unset, true},
    };
    for (const auto& c : cases) {
        const ScopedEnv x("DISPLAY", c.x);
        const ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
        const ScopedEnv qpa("QT_QPA_PLATFORM", c.qpa);
        EXPECT_EQ(hasDisplay(), c.expected) << "DISPLAY=" << c.x.value_or("(unset)").constData()
                                            << " WAYLAND_DISPLAY=" << c.wayland.value_or("(unset)").constData()
                                            << " QT_QPA_PLATFORM=" << c.qpa.value_or("(unset)").constData();
    }
}

} // namespace
} // namespace zor
