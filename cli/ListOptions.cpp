#include "cli/ListOptions.h"

#include <charconv>

namespace zor::list {

namespace {

std::optional<std::int32_t> parseDays(const std::string& text)
{
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 0 || n > MaxDays)
        return std::nullopt;
    return n;
}

// "dd.MM.yyyy", two-digit day and month, a four-digit year.
std::optional<std::chrono::year_month_day> parseDate(const std::string& t)
{
    if (t.size() != 10 || t[2] != '.' || t[5] != '.')
        return std::nullopt;
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (t[i] < '0' || t[i] > '9')
            return std::nullopt;
    const auto num = [&t](std::size_t at, std::size_t n) { return std::stoi(t.substr(at, n)); };
    const std::chrono::year_month_day d{std::chrono::year{num(6, 4)}, std::chrono::month(unsigned(num(3, 2))),
                                        std::chrono::day(unsigned(num(0, 2)))};
    if (!d.ok())
        return std::nullopt;
    return d;
}

OptionError error(const std::string& text)
{
    return {text + ". Справка: zoryanka-list --help"};
}

} // namespace

std::variant<ListOptions, OptionError> parseListOptions(const std::vector<std::string>& args)
{
    ListOptions o;
    bool onlyDates = false, onlyBirthdays = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        const auto takeValue = [&]() -> std::optional<std::string> {
            if (value)
                return value;
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };
        const bool takesValue = arg == "--days" || arg == "--date" || arg == "--file" || arg == "--color";
        if (value && !takesValue)
            return error("Параметр " + arg + " не принимает значения");
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--dates") {
            onlyDates = true;
        } else if (arg == "--birthdays") {
            onlyBirthdays = true;
        } else if (arg == "--json") {
            o.json = true;
        } else if (arg == "--ics") {
            o.ics = true;
        } else if (takesValue) {
            const auto v = takeValue();
            if (!v)
                return error("Параметру " + arg + " нужно значение");
            if (arg == "--days") {
                o.days = parseDays(*v);
                if (!o.days)
                    return error("Число дней должно быть целым от 0 до " + std::to_string(MaxDays) + ": «" + *v + "»");
            } else if (arg == "--date") {
                o.date = parseDate(*v);
                if (!o.date)
                    return error("Дата должна быть в виде дд.ММ.гггг: «" + *v + "»");
            } else if (arg == "--file") {
                if (v->empty())
                    return error("Путь к файлу пуст");
                o.files.push_back(*v);
            } else if (*v == "auto") {
                o.color = ColorMode::Auto;
            } else if (*v == "always") {
                o.color = ColorMode::Always;
            } else if (*v == "never") {
                o.color = ColorMode::Never;
            } else {
                return error("Цвет: always, never или auto, а не «" + *v + "»");
            }
        } else {
            return error("Неизвестный параметр «" + arg + "»");
        }
    }
    if (o.json && o.ics)
        return error("Параметры --json и --ics несовместимы");
    if (onlyDates && onlyBirthdays)
        return error("Укажите только один из параметров --dates и --birthdays");
    if (!o.files.empty() && !onlyDates && !onlyBirthdays)
        return error("С параметром --file укажите, что в файле: --dates или --birthdays");
    if (onlyDates)
        o.birthdays = false;
    if (onlyBirthdays)
        o.dates = false;
    return o;
}

} // namespace zor::list
