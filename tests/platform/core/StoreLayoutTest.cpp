#include "platform/core/StoreLayout.h"
#include "platform/core/AppError.h"
#include "tests/support/fakes/MemoryStore.h"

#include <gtest/gtest.h>

#include <string>

namespace zor::settings {
namespace {

using namespace std::string_literals;

TEST(ReadTextValue, GivesTextUpToItsZeroAndNothingWhenMissing)
{
    fakes::MemoryStore store;
    store.putText(AppKey, "FontName", "Arial"s + '\0' + "junk");
    store.put(AppKey, "Color", StoredValue{ValueType::ExpandText, "%HOME%", 0});

    EXPECT_EQ(readTextValue(store, AppKey, "FontName"), "Arial");
    EXPECT_EQ(readTextValue(store, AppKey, "fontname"), "Arial"); // names ignore letter case
    EXPECT_EQ(readTextValue(store, AppKey, "Color"), "%HOME%");   // never expanded
    EXPECT_EQ(readTextValue(store, AppKey, "days"), std::nullopt);
    EXPECT_EQ(readTextValue(store, AppKey + "\\Missing", "days"), std::nullopt);
}

TEST(ReadTextValue, RejectsValuesThatAreNotText)
{
    fakes::MemoryStore store;
    store.put(AppKey, "days", StoredValue{ValueType::WholeNumber, {}, 20});
    store.put(AppKey, "FontSize", StoredValue{ValueType::Binary, "\x08", 0});
    for (const std::string name : {"days", "FontSize"}) {
        try {
            readTextValue(store, AppKey, name);
            ADD_FAILURE() << "no error for " << name;
        } catch (const AppError& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid data type for '" + name + "'");
        }
    }
}

} // namespace
} // namespace zor::settings
