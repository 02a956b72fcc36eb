#include "settings/file/ColorForms.h"

#include "platform/core/KeyPath.h"
#include "platform/core/TextForms.h"

#include <cstdio>

namespace zor::settings {

namespace {

constexpr std::int32_t sys(std::uint32_t index)
{
    return static_cast<std::int32_t>(SystemColorBase + index);
}

} // namespace

const std::array<ColorIdent, 52> ColorIdentTable = {{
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
    {"clActiveBorder", sys(0x0A)},
    {"clActiveCaption", sys(0x02)},
    {"clAppWorkSpace", sys(0x0C)},
    {"clBackground", sys(0x01)},
    {"clBtnFace", sys(0x0F)},
    {"clBtnHighlight", sys(0x14)},
    {"clBtnShadow", sys(0x10)},
    {"clBtnText", sys(0x12)},
    {"clCaptionText", sys(0x09)},
    {"clDefault", clDefault},
    {"clGradientActiveCaption", sys(0x1B)},
    {"clGradientInactiveCaption", sys(0x1C)},
    {"clGrayText", sys(0x11)},
    {"clHighlight", sys(0x0D)},
    {"clHighlightText", sys(0x0E)},
    {"clHotLight", sys(0x1A)},
    {"clInactiveBorder", sys(0x0B)},
    {"clInactiveCaption", sys(0x03)},
    {"clInactiveCaptionText", sys(0x13)},
    {"clInfoBk", sys(0x18)},
    {"clInfoText", sys(0x17)},
    {"clMenu", sys(0x04)},
    {"clMenuBar", sys(0x1E)},
    {"clMenuHighlight", sys(0x1D)},
    {"clMenuText", sys(0x07)},
    {"clNone", clNone},
    {"clScrollBar", sys(0x00)},
    {"cl3DDkShadow", sys(0x15)},
    {"cl3DLight", sys(0x16)},
    {"clWindow", sys(0x05)},
    {"clWindowFrame", sys(0x06)},
    {"clWindowText", sys(0x08)},
}};

std::string writeColor(std::int32_t value)
{
    for (const ColorIdent& row : ColorIdentTable)
        if (row.value == value)
            return std::string(row.name);
    char buf[10];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return buf;
}

std::optional<std::int32_t> readColor(std::string_view text)
{
    for (const ColorIdent& row : ColorIdentTable)
        if (keypath::sameName(row.name, text))
            return row.value;
    return parseWholeNumber(text);
}

} // namespace zor::settings
