/*
 * Splits text into search words: each character is folded by FoldedForSearch into one growing
 * UTF-8 string, and each word is recorded by its start and length there. Add decodes UTF-8 itself,
 * folds characters below U+0180 through a table worked out once, and passes runs of higher
 * characters to FoldedForSearch whole. addFolded then decides for each folded character whether it
 * starts or ends a word, and endWord closes the open word, so a word never runs across two calls
 * of Add. EndsWithinWord tells whether typed text stops in the middle of a word.
 */
#include "reading/uArticleText.h"

#include "reading/uReadingFilter.h"
#include <QList>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace {

bool isWordCharacter(char32_t c)
{
    // ASCII is tested with std::isalnum, every other code point with Qt's Unicode letter-or-number
    // test.
    if (c < 0x80)
        return std::isalnum(static_cast<int>(c)) != 0;
    return QChar::isLetterOrNumber(c);
}

// Appends a character in UTF-8; a lone surrogate becomes U+FFFD.
void appendUtf8(std::string& text, char32_t c)
{
    // Code points D800 to DFFF cannot be encoded in UTF-8.
    if (QChar::isSurrogate(c))
        c = 0xFFFD;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        // For example U+010D gives 0xC4 0x8D: 0x10D >> 6 is 4 and 0x10D & 0x3F is 0x0D.
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

namespace {

// The folded forms of the characters below U+0180 (ASCII, Latin-1, Latin Extended-A: the
// letters of Czech and its neighbours) as FoldedForSearch gives them, worked out once.
constexpr char32_t TabledBelow = 0x180;

const std::array<std::u32string, TabledBelow>& foldedTable()
{
    // A function-local static is initialized once, and C++ makes that initialization thread-safe.
    static const std::array<std::u32string, TabledBelow> table = [] {
        std::array<std::u32string, TabledBelow> folded;
        for (char32_t c = 0; c < TabledBelow; ++c)
            for (const uint codePoint : FoldedForSearch(QString(QChar(c))).toUcs4())
                folded[c] += static_cast<char32_t>(codePoint);
        return folded;
    }();
    return table;
}

// The character at text[at] and the bytes it takes; a malformed sequence is one U+FFFD.
std::pair<char32_t, size_t> decodedUtf8(std::string_view text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // A lead byte below 0xC0 (only 0x80 to 0xBF here, since Add handles ASCII first) is a stray
    // continuation byte and becomes one U+FFFD, as does a sequence cut off by the end of the text.
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size())
        return {0xFFFD, 1};
    // 0x7F >> length keeps the lead byte's payload bits (0x1F, 0x0F, 0x07): C4 8D gives (0x04 <<
    // 6) | 0x0D = U+010D.
    char32_t c = lead & (0x7F >> length);
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {0xFFFD, 1};
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    return {c, length};
}

} // namespace

TSearchWords::TSearchWords(const QString& text)
{
    Add(text.toStdString());
}

void TSearchWords::Add(std::string_view utf8)
{
    const auto& table = foldedTable();
    FFolded.reserve(FFolded.size() + utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            // An ASCII byte keeps only the first character of its fold, or itself when the fold is
            // empty.
            addFolded(table[byte].empty() ? byte : table[byte].front());
            ++i;
            continue;
        }
        const auto [c, length] = decodedUtf8(utf8, i);
        if (c < TabledBelow) {
            for (const char32_t folded : table[c])
                addFolded(folded);
            i += length;
            continue;
        }
        // A run of characters past the table is folded by the rules as a whole.
        size_t end = i + length;
        // The run ends at the next ASCII byte or at a character the table covers; U+FFFD from a
        // malformed byte is above the table and stays in the run.
        while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) >= 0x80) {
            const auto [next, nextLength] = decodedUtf8(utf8, end);
            if (next < TabledBelow)
                break;
            end += nextLength;
        }
        addRunFolded(utf8.substr(i, end - i));
        i = end;
    }
    // Closing the word here keeps a word at the end of this text from joining the first word of
    // the next Add.
    endWord();
}

void TSearchWords::addRunFolded(std::string_view utf8)
{
    const QString folded = FoldedForSearch(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    for (qsizetype i = 0; i < folded.size(); ++i) {
        char32_t c = folded.at(i).unicode();
        // FoldedForSearch returns UTF-16, so a surrogate pair is joined into one code point; a
        // lone surrogate passes on and appendUtf8 writes U+FFFD.
        if (QChar::isHighSurrogate(c) && i + 1 < folded.size() && folded.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(folded.at(i), folded.at(i + 1));
            ++i;
        }
        addFolded(c);
    }
}

void TSearchWords::addFolded(char32_t c)
{
    const bool wordCharacter = isWordCharacter(c);
    // FWordStart is the byte offset in FFolded where the new word begins.
    if (wordCharacter && !FInWord)
        FWordStart = static_cast<std::uint32_t>(FFolded.size());
    else if (!wordCharacter)
        endWord();
    FInWord = wordCharacter;
    appendUtf8(FFolded, c);
}

void TSearchWords::endWord()
{
    // The length is the number of bytes appended since the word began.
    if (FInWord)
        FWords.emplace_back(FWordStart, static_cast<std::uint32_t>(FFolded.size()) - FWordStart);
    FInWord = false;
}

bool EndsWithinWord(const QString& text)
{
    if (text.isEmpty())
        return false;
    const QChar last = text.back();
    // A character above U+FFFF at the end is tested as one code point, not as its two halves.
    if (last.isLowSurrogate() && text.size() > 1 && text.at(text.size() - 2).isHighSurrogate())
        return isWordCharacter(QChar::surrogateToUcs4(text.at(text.size() - 2), last));
    // A combining mark typed last belongs to the letter before it.
    if (last.category() == QChar::Mark_NonSpacing)
        return EndsWithinWord(text.chopped(1));
    return isWordCharacter(last.unicode());
}
