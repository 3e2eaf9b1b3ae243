#include "decode/uFeedDate.h"

#include <array>
#include <chrono>

namespace {

// The fields a date text names, before they are checked.
struct TDateFields {
    int Year = 0, Month = 0, Day = 0;
    int Hour = 0, Minute = 0, Second = 0;
    int OffsetMinutes = 0; // east of UTC
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// Letters, UTF-8 bytes of non-ASCII letters included ("Sáb", "févr.").
bool isWordByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte >= 0x80;
}
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads a text from left to right.
class TCursor {
public:
    explicit TCursor(std::string_view text) : FText(text) {}

    bool AtEnd() const { return FAt >= FText.size(); }
    char Peek(size_t ahead = 0) const { return FAt + ahead < FText.size() ? FText[FAt + ahead] : '\0'; }
    void SkipBlanks()
    {
        while (!AtEnd() && isBlank(FText[FAt]))
            ++FAt;
    }
    bool Take(char c)
    {
        if (Peek() != c)
            return false;
        ++FAt;
        return true;
    }
    // A number of minDigits..maxDigits digits; none when fewer stand here.
    std::optional<int> Number(size_t minDigits, size_t maxDigits)
    {
        size_t end = FAt;
        while (end < FText.size() && end - FAt < maxDigits && isDigit(FText[end]))
            ++end;
        if (end - FAt < minDigits)
            return std::nullopt;
        int value = 0;
        for (; FAt < end; ++FAt)
            value = value * 10 + (FText[FAt] - '0');
        return value;
    }
    size_t DigitsAhead() const
    {
        size_t n = 0;
        while (isDigit(Peek(n)))
            ++n;
        return n;
    }
    // The letters standing here, in lower case (ASCII letters only are lowered).
    std::string Word()
    {
        std::string word;
        while (!AtEnd() && isWordByte(FText[FAt]))
            word += lower(FText[FAt++]);
        return word;
    }
    void SkipFraction()
    {
        if (Peek() == '.' || Peek() == ',')
            if (isDigit(Peek(1))) {
                ++FAt;
                while (isDigit(Peek()))
                    ++FAt;
            }
    }
    // True when only blanks and a parenthesised comment ("(UTC)") are left.
    bool OnlyCommentLeft()
    {
        SkipBlanks();
        if (Take('(')) {
            while (!AtEnd() && Peek() != ')')
                ++FAt;
            if (!Take(')'))
                return false;
            SkipBlanks();
        }
        return AtEnd();
    }

private:
    std::string_view FText;
    size_t FAt = 0;
};

// A month's name or its abbreviation, in English or in one of the languages feeds are
// seen to write it in (German, French, Italian, Portuguese, Spanish); 0 when unknown.
int monthNumber(const std::string& word)
{
    if (word.size() < 3)
        return 0;
    // French juin and juillet share their first three letters.
    if (word.starts_with("jui"))
        return word.starts_with("juin") ? 6 : word.starts_with("juil") ? 7 : 0;
    struct TName {
        const char* Prefix;
        int Month;
    };
    static constexpr std::array<TName, 30> names = {{
        {"jan", 1}, {"ene", 1}, {"gen", 1},
        {"feb", 2}, {"fev", 2}, {"f\xC3\xA9v", 2},
        {"mar", 3}, {"m\xC3\xA4r", 3},
        {"apr", 4}, {"abr", 4}, {"avr", 4},
        {"may", 5}, {"mai", 5}, {"mag", 5},
        {"jun", 6}, {"giu", 6},
        {"jul", 7}, {"lug", 7},
        {"aug", 8}, {"ago", 8}, {"ao\xC3", 8}, // août
        {"sep", 9}, {"set", 9},
        {"oct", 10}, {"out", 10}, {"ott", 10}, {"okt", 10},
        {"nov", 11},
        {"dec", 12}, {"dic", 12},
    }};
    const std::string_view prefix = std::string_view(word).substr(0, 3);
    for (const TName& name : names)
        if (prefix == name.Prefix)
            return name.Month;
    if (prefix == "dez" || word.starts_with("d\xC3\xA9" "c"))
        return 12;
    return 0;
}

// Zones by name: those of the mail date, and the few others feeds are seen to use whose
// meaning is not in doubt. Minutes east of UTC.
std::optional<int> namedZoneOffset(const std::string& name)
{
    struct TZone {
        const char* Name;
        int Hours;
    };
    static constexpr std::array<TZone, 25> zones = {{
        {"z", 0},    {"ut", 0},    {"utc", 0},  {"gmt", 0},   {"wet", 0},  {"west", 1}, {"bst", 1},
        {"cet", 1},  {"met", 1},   {"cest", 2}, {"mest", 2},  {"eet", 2},  {"eest", 3}, {"est", -5},
        {"edt", -4}, {"cst", -6},  {"cdt", -5}, {"mst", -7},  {"mdt", -6}, {"pst", -8}, {"pdt", -7},
        {"akst", -9}, {"akdt", -8}, {"hst", -10}, {"jst", 9},
    }};
    for (const TZone& zone : zones)
        if (name == zone.Name)
            return zone.Hours * 60;
    return std::nullopt;
}

// "+hhmm", "+hh:mm" or "+hh" (or with '-'), as minutes east of UTC.
std::optional<int> numericOffset(TCursor& cursor)
{
    const bool west = cursor.Peek() == '-';
    if (!cursor.Take('+') && !cursor.Take('-'))
        return std::nullopt;
    const auto hours = cursor.Number(2, 2);
    if (!hours)
        return std::nullopt;
    int minutes = 0;
    if (cursor.Take(':') || cursor.DigitsAhead() > 0) {
        const auto given = cursor.Number(2, 2);
        if (!given)
            return std::nullopt;
        minutes = *given;
    }
    if (*hours > 14 || minutes > 59)
        return std::nullopt;
    const int offset = *hours * 60 + minutes;
    return west ? -offset : offset;
}

// A zone after the time: a number, a name, or a name followed by a number ("GMT+1").
std::optional<int> zoneOffset(TCursor& cursor)
{
    if (cursor.Peek() == '+' || cursor.Peek() == '-')
        return numericOffset(cursor);
    const std::string name = cursor.Word();
    const auto named = namedZoneOffset(name);
    if (!named)
        return std::nullopt;
    if ((name == "gmt" || name == "utc" || name == "ut") && (cursor.Peek() == '+' || cursor.Peek() == '-')) {
        // "GMT+1": hours, one or two digits, and perhaps minutes.
        const bool west = cursor.Peek() == '-';
        cursor.Take(cursor.Peek());
        const auto hours = cursor.Number(1, 2);
        if (!hours || *hours > 14)
            return std::nullopt;
        int minutes = 0;
        if (cursor.Take(':')) {
            const auto given = cursor.Number(2, 2);
            if (!given || *given > 59)
                return std::nullopt;
            minutes = *given;
        }
        return (west ? -1 : 1) * (*hours * 60 + minutes);
    }
    return named;
}

// "hh:mm", "hh:mm:ss" (a fraction of a second ignored) or "hhmm".
bool readTime(TCursor& cursor, TDateFields& date)
{
    if (cursor.DigitsAhead() == 4) {
        const int hhmm = *cursor.Number(4, 4);
        date.Hour = hhmm / 100;
        date.Minute = hhmm % 100;
        return true;
    }
    const auto hour = cursor.Number(1, 2);
    if (!hour || !cursor.Take(':'))
        return false;
    const auto minute = cursor.Number(2, 2);
    if (!minute)
        return false;
    date.Hour = *hour;
    date.Minute = *minute;
    if (cursor.Take(':')) {
        const auto second = cursor.Number(2, 2);
        if (!second)
            return false;
        date.Second = *second;
        cursor.SkipFraction();
    }
    return true;
}

// The mail date: [weekday[,]] day month year [time [zone]] [(comment)].
std::optional<TDateFields> readMailDate(std::string_view text)
{
    TCursor cursor(text);
    TDateFields date;
    if (isWordByte(cursor.Peek())) {
        cursor.Word(); // the weekday, in whatever language: the date alone counts
        cursor.Take('.');
        cursor.Take(',');
        cursor.SkipBlanks();
    }
    const auto day = cursor.Number(1, 2);
    if (!day)
        return std::nullopt;
    date.Day = *day;
    cursor.SkipBlanks();
    date.Month = monthNumber(cursor.Word());
    if (date.Month == 0)
        return std::nullopt;
    cursor.Take('.');
    cursor.SkipBlanks();
    const size_t yearDigits = cursor.DigitsAhead();
    if (yearDigits != 2 && yearDigits != 4)
        return std::nullopt;
    date.Year = *cursor.Number(yearDigits, yearDigits);
    if (yearDigits == 2)
        date.Year += date.Year < 50 ? 2000 : 1900;
    cursor.SkipBlanks();
    if (isDigit(cursor.Peek())) {
        if (!readTime(cursor, date))
            return std::nullopt;
        cursor.SkipBlanks();
        if (!cursor.AtEnd() && cursor.Peek() != '(') {
            const auto offset = zoneOffset(cursor);
            if (!offset)
                return std::nullopt;
            date.OffsetMinutes = *offset;
        }
    }
    if (!cursor.OnlyCommentLeft())
        return std::nullopt;
    return date;
}

// ISO 8601 as feeds write it: yyyy-mm-dd, then perhaps a time after 'T' or a blank,
// then perhaps a zone.
std::optional<TDateFields> readIsoDate(std::string_view text)
{
    TCursor cursor(text);
    TDateFields date;
    const auto year = cursor.Number(4, 4);
    if (!year || !cursor.Take('-'))
        return std::nullopt;
    const auto month = cursor.Number(2, 2);
    if (!month || !cursor.Take('-'))
        return std::nullopt;
    const auto day = cursor.Number(2, 2);
    if (!day)
        return std::nullopt;
    date.Year = *year;
    date.Month = *month;
    date.Day = *day;
    if (cursor.AtEnd())
        return date;
    if (!cursor.Take('T') && !cursor.Take('t') && !cursor.Take(' '))
        return std::nullopt;
    if (cursor.DigitsAhead() != 2 || !readTime(cursor, date))
        return std::nullopt;
    if (cursor.Take('Z') || cursor.Take('z') || cursor.AtEnd())
        return cursor.AtEnd() ? std::optional(date) : std::nullopt;
    cursor.SkipBlanks();
    const auto offset = numericOffset(cursor);
    if (!offset || !cursor.AtEnd())
        return std::nullopt;
    date.OffsetMinutes = *offset;
    return date;
}

std::optional<std::int64_t> instantOf(const TDateFields& date)
{
    using namespace std::chrono;
    const year_month_day day{year{date.Year}, month{static_cast<unsigned>(date.Month)},
                             std::chrono::day{static_cast<unsigned>(date.Day)}};
    if (!day.ok() || date.Hour > 23 || date.Minute > 59 || date.Second > 60)
        return std::nullopt;
    const std::int64_t days = sys_days(day).time_since_epoch().count();
    // A leap second is the last second of its minute.
    const int second = date.Second == 60 ? 59 : date.Second;
    return days * 86400 + date.Hour * 3600 + date.Minute * 60 + second - date.OffsetMinutes * 60;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<std::int64_t> ParseFeedDate(std::string_view text)
{
    text = trimmed(text);
    const bool iso = text.size() >= 5 && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]) &&
                     isDigit(text[3]) && text[4] == '-';
    const auto fields = iso ? readIsoDate(text) : readMailDate(text);
    return fields ? instantOf(*fields) : std::nullopt;
}
