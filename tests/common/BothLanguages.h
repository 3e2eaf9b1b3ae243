#pragma once
// A window's texts walked once in English and once in Czech, and what the language tests
// expect of the two walks.

#include "TestLanguage.h"
#include "UiTextWalk.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

struct TBothLanguages {
    QList<TShownText> English;
    QList<TShownText> Czech;
};

// The walk run once in English and once in Czech; the tests go on in Czech.
inline TBothLanguages InBothLanguages(const std::function<QList<TShownText>()>& walk)
{
    TBothLanguages texts;
    EXPECT_TRUE(UseTestLanguage(TLanguage::English));
    texts.English = walk();
    EXPECT_TRUE(UseTestLanguage(TLanguage::Czech));
    texts.Czech = walk();
    return texts;
}

inline QStringList TextsOf(const QList<TShownText>& shown)
{
    QStringList texts;
    for (const TShownText& text : shown)
        texts << text.Text;
    return texts;
}

// English with no Czech left in it, and nothing shown the same in both walks unless it is
// the same in every language.
inline void ExpectTranslated(const TBothLanguages& texts, const QStringList& sameInEveryLanguage = {})
{
    EXPECT_FALSE(texts.English.isEmpty());
    EXPECT_EQ(CzechTextsAmong(texts.English).toStdString(), "");
    EXPECT_EQ(UntranslatedAmong(texts.English, texts.Czech, sameInEveryLanguage).toStdString(), "");
}
