#pragma once
// The words a reader sees in an article (the text of its description, DescriptionText),
// split into the folded words that search compares.

#include "store/uDescriptionText.h" // DescriptionText

#include <QString>

#include <cstdint>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

// The words of a text as search compares them: folded (case and diacritics, as
// FoldedForSearch folds) and cut at every character that is neither a letter nor a digit,
// written in UTF-8, in the order of the text (repeats kept).
class TSearchWords {
public:
    TSearchWords() = default;
    explicit TSearchWords(const QString& text);
    explicit TSearchWords(std::string_view utf8) { Add(utf8); }

    // Adds the words of more text (UTF-8); its first word does not join the last one before.
    void Add(std::string_view utf8);

    int Count() const { return static_cast<int>(FWords.size()); }
    std::string_view Word(int index) const
    {
        const auto [start, length] = FWords[static_cast<size_t>(index)];
        return std::string_view(FFolded).substr(start, length);
    }

private:
    void addFolded(char32_t c);
    void addRunFolded(std::string_view utf8);
    void endWord();

    std::string FFolded; // the folded text in UTF-8
    std::vector<std::pair<std::uint32_t, std::uint32_t>> FWords; // start and length in FFolded
    std::uint32_t FWordStart = 0;
    bool FInWord = false;
};

// Whether a text ends within a word: its last character is a letter or a digit (the
// last word of a query typed so far may be the start of a longer one).
bool EndsWithinWord(const QString& text);
