#include "net/uLoginChallenge.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

bool SameScheme(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Reads the header value as a run of challenges: a scheme name starts one, "name=value"
// pairs (value a token or a quoted string) belong to the latest scheme.
class TChallengeReader {
public:
    explicit TChallengeReader(std::string_view text) : FText(text) {}

    std::optional<TLoginChallenge> FirstUsable()
    {
        std::optional<TLoginChallenge> current; // the latest scheme, when usable
        bool found = false;
        while (SkipSeparators()) {
            const std::string_view name = Token();
            if (name.empty()) {
                ++FPos; // a stray quote or '='
                continue;
            }
            SkipSpaces();
            if (FPos < FText.size() && FText[FPos] == '=') {
                ++FPos;
                SkipSpaces();
                const std::string value = Value();
                if (current && SameScheme(name, "realm"))
                    current->Realm = value;
                continue;
            }
            if (found)
                break; // the usable challenge has all its parameters
            if (SameScheme(name, "Basic") || SameScheme(name, "Digest")) {
                current = TLoginChallenge{};
                found = true;
            }
        }
        return current;
    }

private:
    // Skips blanks and commas; false at the end.
    bool SkipSeparators()
    {
        while (FPos < FText.size() && (IsSpace(FText[FPos]) || FText[FPos] == ','))
            ++FPos;
        return FPos < FText.size();
    }

    void SkipSpaces()
    {
        while (FPos < FText.size() && IsSpace(FText[FPos]))
            ++FPos;
    }

    std::string_view Token()
    {
        const std::size_t start = FPos;
        while (FPos < FText.size() && !IsSpace(FText[FPos]) && FText[FPos] != ',' && FText[FPos] != '='
               && FText[FPos] != '"')
            ++FPos;
        return FText.substr(start, FPos - start);
    }

    std::string Value()
    {
        if (FPos >= FText.size() || FText[FPos] != '"')
            return std::string(Token());
        std::string value;
        for (++FPos; FPos < FText.size() && FText[FPos] != '"'; ++FPos) {
            if (FText[FPos] == '\\' && FPos + 1 < FText.size())
                ++FPos;
            value += FText[FPos];
        }
        ++FPos; // the closing quote
        return value;
    }

    std::string_view FText;
    std::size_t FPos = 0;
};

} // namespace

std::optional<TLoginChallenge> ParseLoginChallenge(const std::vector<std::string>& headerValues)
{
    for (const std::string& value : headerValues)
        if (std::optional<TLoginChallenge> challenge = TChallengeReader(value).FirstUsable())
            return challenge;
    return std::nullopt;
}
