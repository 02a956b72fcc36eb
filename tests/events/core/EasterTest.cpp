#include "events/core/Easter.h"

#include "EventTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>

using namespace zor::events;
using namespace zor::events::test;
using namespace std::chrono;

namespace {

// Easter Sunday from 1900 to 2100 as the published tables give it, each
// decade's dates as "MMDD" (the Orthodox ones in the Gregorian calendar).
constexpr std::array<const char*, 21> WesternTable{
    "0415 0407 0330 0412 0403 0423 0415 0331 0419 0411", // 1900
    "0327 0416 0407 0323 0412 0404 0423 0408 0331 0420", // 1910
    "0404 0327 0416 0401 0420 0412 0404 0417 0408 0331", // 1920
    "0420 0405 0327 0416 0401 0421 0412 0328 0417 0409", // 1930
    "0324 0413 0405 0425 0409 0401 0421 0406 0328 0417", // 1940
    "0409 0325 0413 0405 0418 0410 0401 0421 0406 0329", // 1950
    "0417 0402 0422 0414 0329 0418 0410 0326 0414 0406", // 1960
    "0329 0411 0402 0422 0414 0330 0418 0410 0326 0415", // 1970
    "0406 0419 0411 0403 0422 0407 0330 0419 0403 0326", // 1980
    "0415 0331 0419 0411 0403 0416 0407 0330 0412 0404", // 1990
    "0423 0415 0331 0420 0411 0327 0416 0408 0323 0412", // 2000
    "0404 0424 0408 0331 0420 0405 0327 0416 0401 0421", // 2010
    "0412 0404 0417 0409 0331 0420 0405 0328 0416 0401", // 2020
    "0421 0413 0328 0417 0409 0325 0413 0405 0425 0410", // 2030
    "0401 0421 0406 0329 0417 0409 0325 0414 0405 0418", // 2040
    "0410 0402 0421 0406 0329 0418 0402 0422 0414 0330", // 2050
    "0418 0410 0326 0415 0406 0329 0411 0403 0422 0414", // 2060
    "0330 0419 0410 0326 0415 0407 0419 0411 0403 0423", // 2070
    "0407 0330 0419 0404 0326 0415 0331 0420 0411 0403", // 2080
    "0416 0408 0330 0412 0404 0424 0415 0331 0420 0412", // 2090
    "0328",                                              // 2100
};
constexpr std::array<const char*, 21> OrthodoxTable{
    "0422 0414 0427 0419 0410 0430 0415 0505 0426 0411", // 1900
    "0501 0423 0407 0427 0419 0404 0423 0415 0505 0420", // 1910
    "0411 0501 0416 0408 0427 0419 0502 0424 0415 0505", // 1920
    "0420 0412 0501 0416 0408 0428 0412 0502 0424 0409", // 1930
    "0428 0420 0405 0425 0416 0506 0421 0413 0502 0424", // 1940
    "0409 0429 0420 0405 0425 0417 0506 0421 0413 0503", // 1950
    "0417 0409 0429 0414 0503 0425 0410 0430 0421 0413", // 1960
    "0426 0418 0409 0429 0414 0504 0425 0410 0430 0422", // 1970
    "0406 0426 0418 0508 0422 0414 0504 0419 0410 0430", // 1980
    "0415 0407 0426 0418 0501 0423 0414 0427 0419 0411", // 1990
    "0430 0415 0505 0427 0411 0501 0423 0408 0427 0419", // 2000
    "0404 0424 0415 0505 0420 0412 0501 0416 0408 0428", // 2010
    "0419 0502 0424 0416 0505 0420 0412 0502 0416 0408", // 2020
    "0428 0413 0502 0424 0409 0429 0420 0405 0425 0417", // 2030
    "0506 0421 0413 0503 0424 0409 0429 0421 0405 0425", // 2040
    "0417 0507 0421 0413 0503 0418 0409 0429 0414 0504", // 2050
    "0425 0410 0430 0422 0413 0426 0418 0410 0429 0414", // 2060
    "0504 0419 0410 0430 0422 0407 0426 0418 0508 0423", // 2070
    "0414 0504 0419 0411 0430 0415 0407 0427 0418 0501", // 2080
    "0423 0408 0427 0419 0411 0424 0415 0505 0427 0412", // 2090
    "0502",                                              // 2100
};

void expectTable(Church church, const std::array<const char*, 21>& table)
{
    int checked = 0;
    for (std::size_t decade = 0; decade < table.size(); ++decade) {
        std::istringstream dates(table[decade]);
        std::string mmdd;
        for (int y = 1900 + static_cast<int>(decade) * 10; dates >> mmdd; ++y, ++checked) {
            const year_month_day want{year{y}, month{static_cast<unsigned>(std::stoi(mmdd.substr(0, 2)))},
                                      day{static_cast<unsigned>(std::stoi(mmdd.substr(2, 2)))}};
            EXPECT_EQ(year_month_day{easterSunday(church, y)}, want) << y;
            EXPECT_EQ(weekday{easterSunday(church, y)}, Sunday) << y;
        }
    }
    EXPECT_EQ(checked, 201);
}

TEST(Easter, BothComputusesGiveThePublishedDates1900To2100)
{
    expectTable(Church::Western, WesternTable);
    expectTable(Church::Orthodox, OrthodoxTable);
}

TEST(Easter, LinesAreTheLetterSignDigitsBlankAndDescription)
{
    const struct {
        const char* line; // UTF-8
        bool read;
        Church church;
        int days;
        const char* description;
    } rows[] = {
        {"П+49 Троица", true, Church::Orthodox, 49, "Троица"},
        {"П-7 Вербное воскресенье", true, Church::Orthodox, -7, "Вербное воскресенье"},
        {"З+0 Католическая Пасха", true, Church::Western, 0, "Католическая Пасха"},
        {"П-049  два пробела", true, Church::Orthodox, -49, " два пробела"},
        {"З+999", true, Church::Western, 999, ""},
        {"П+", false, {}, 0, ""},
        {"П+1000 x", false, {}, 0, ""},
        {"Пx7 x", false, {}, 0, ""},
        {"П+7x", false, {}, 0, ""},
        {"П 7 x", false, {}, 0, ""},
        {"Р+7 x", false, {}, 0, ""},
        {"Пн08.08 x", false, {}, 0, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string line = cp(r.line);
        const auto split = splitEasterLine(line);
        ASSERT_EQ(split.has_value(), r.read);
        if (split) {
            EXPECT_EQ(split->church, r.church);
            EXPECT_EQ(split->days, r.days);
            EXPECT_EQ(utf8(split->description), r.description);
        }
    }
    EXPECT_TRUE(looksLikeEasterLine(cp("Пx7")));
    EXPECT_TRUE(looksLikeEasterLine(cp("З")));
    EXPECT_FALSE(looksLikeEasterLine(cp("Пт08.08 x")));
    EXPECT_FALSE(looksLikeEasterLine(cp("Вс08.08 x")));
}

TEST(Easter, TheDateIsThisYearsUntilItHasPassed)
{
    // Orthodox Easter: 2 May 2027, 16 April 2028; Western: 28 March 2027.
    const struct {
        year_month_day today;
        Church church;
        int days;
        year_month_day want;
    } rows[] = {
        {ymd(2027, 5, 2), Church::Orthodox, 0, ymd(2027, 5, 2)},
        {ymd(2027, 5, 3), Church::Orthodox, 0, ymd(2028, 4, 16)},
        {ymd(2027, 1, 1), Church::Orthodox, 49, ymd(2027, 6, 20)},
        {ymd(2027, 6, 21), Church::Orthodox, 49, ymd(2028, 6, 4)},
        {ymd(2027, 3, 29), Church::Western, -1, ymd(2028, 4, 15)},
        {ymd(2027, 3, 28), Church::Western, 0, ymd(2027, 3, 28)},
        // This year's is still to come even when it lies in the next calendar year.
        {ymd(2027, 12, 1), Church::Orthodox, 300, ymd(2028, 2, 26)},
        {ymd(2027, 12, 1), Church::Orthodox, -999, ymd(2028, 7, 18)},
    };
    for (const auto& r : rows)
        EXPECT_EQ(year_month_day{easterEventDate(r.today, r.church, r.days)}, r.want)
            << static_cast<int>(r.today.year()) << "-" << static_cast<unsigned>(r.today.month()) << "-"
            << static_cast<unsigned>(r.today.day()) << " " << r.days;
}

} // namespace
