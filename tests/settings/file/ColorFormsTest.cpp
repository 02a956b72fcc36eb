#include "settings/file/ColorForms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace zor::settings {
namespace {

// The table as the program documents it, kept apart from the program's own
// copy so that a wrong row or order there shows up here.
struct ExpectedRow {
    const char* name;
    std::uint32_t value;
};
constexpr ExpectedRow DocumentedTable[] = {
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0},
    {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF},
    {"clMedGray", 0x00A4A0A0},
    {"clActiveBorder", 0x8000000A},
    {"clActiveCaption", 0x80000002},
    {"clAppWorkSpace", 0x8000000C},
    {"clBackground", 0x80000001},
    {"clBtnFace", 0x8000000F},
    {"clBtnHighlight", 0x80000014},
    {"clBtnShadow", 0x80000010},
    {"clBtnText", 0x80000012},
    {"clCaptionText", 0x80000009},
    {"clDefault", 0x20000000},
    {"clGradientActiveCaption", 0x8000001B},
    {"clGradientInactiveCaption", 0x8000001C},
    {"clGrayText", 0x80000011},
    {"clHighlight", 0x8000000D},
    {"clHighlightText", 0x8000000E},
    {"clHotLight", 0x8000001A},
    {"clInactiveBorder", 0x8000000B},
    {"clInactiveCaption", 0x80000003},
    {"clInactiveCaptionText", 0x80000013},
    {"clInfoBk", 0x80000018},
    {"clInfoText", 0x80000017},
    {"clMenu", 0x80000004},
    {"clMenuBar", 0x8000001E},
    {"clMenuHighlight", 0x8000001D},
    {"clMenuText", 0x80000007},
    {"clNone", 0x1FFFFFFF},
    {"clScrollBar", 0x80000000},
    {"cl3DDkShadow", 0x80000015},
    {"cl3DLight", 0x80000016},
    {"clWindow", 0x80000005},
    {"clWindowFrame", 0x80000006},
    {"clWindowText", 0x80000008},
};

TEST(ColorIdentTable, HoldsTheDocumentedRowsAndEachReadsAndWritesBack)
{
    static_assert(std::size(DocumentedTable) == 52);
    for (std::size_t i = 0; i < ColorIdentTable.size(); ++i) {
        const ColorIdent& row = ColorIdentTable[i];
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(row.name, DocumentedTable[i].name);
        EXPECT_EQ(static_cast<std::uint32_t>(row.value), DocumentedTable[i].value);

        EXPECT_EQ(readColor(row.name), row.value);
        std::string_view firstHolder;
        for (const ExpectedRow& e : DocumentedTable)
            if (e.value == static_cast<std::uint32_t>(row.value)) {
                firstHolder = e.name;
                break;
            }
        EXPECT_EQ(writeColor(row.value), firstHolder);
    }
}

TEST(ColorText, WritesAnIdentifierOrEightUpperCaseHexDigits)
{
    struct Case {
        std::int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {clWhite, "clWhite"},
        {clBtnHighlight, "clBtnHighlight"},
        {static_cast<std::int32_t>(0x80000019u), "$80000019"}, // a system colour without a name
        {static_cast<std::int32_t>(0x80000008u), "clWindowText"},
        {0x00FF8040, "$00FF8040"},
        {0x000000AB, "$000000AB"},
        {-2, "$FFFFFFFE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writeColor(c.value), c.text);
        EXPECT_EQ(readColor(c.text), c.value) << c.text;
    }
}

TEST(ColorText, ReadsIdentifiersIgnoringCaseAndElseWholeNumbers)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    const Case cases[] = {
        {"CLRED", clRed},
        {"clred", clRed},
        {"$000000FF", clRed},
        {"255", clRed},
        {"clBtnHighlight", clBtnHighlight},
        {"CLNONE", clNone},
        {"red", std::nullopt},
        {"", std::nullopt},
        {"clRed ", std::nullopt},
        {"clReds", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readColor(c.text), c.expected) << '"' << c.text << '"';
}

} // namespace
} // namespace zor::settings
