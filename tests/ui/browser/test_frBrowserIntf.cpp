#include "ui/browser/frBrowserIntf.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using browser::TabCaptionFromTitle;

namespace {

struct TCaptionCase {
    const char* Name;
    QString Title;
    QString Caption;
};

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(TabCaption, FromTitle)
{
    const QString nonBmp = QString::fromUcs4(U"\U0001F600", 1);
    const TCaptionCase cases[] = {
        {"plain", U("Zprávy"), U("Zprávy")},
        {"empty", U(""), U("Bez názvu")},
        {"spaces only", U("     "), U("Bez názvu")},
        {"controls only", U("\t\r\n\x01\x1f "), U("Bez názvu")},
        {"outer blanks trimmed, inner kept", U(" \t\n a \t b \r\n"), U("a \t b")},
        {"exactly 20", U("12345678901234567890"), U("12345678901234567890")},
        {"21 is cut", U("123456789012345678901"), U("12345678901234567890...")},
        {"cut after trimming", U("   12345678901234567890   "), U("12345678901234567890")},
        {"characters, not bytes", U("Příliš žluťoučký kůň úpěl"), U("Příliš žluťoučký kůň...")},
        {"no-break space is not trimmed", U("\u00a0x\u00a0"), U("\u00a0x\u00a0")},
        {"a character outside the BMP is not cut in half",
         QString(19, QLatin1Char('a')) + nonBmp + nonBmp, QString(19, QLatin1Char('a')) + nonBmp + U("...")},
    };
    for (const TCaptionCase& c : cases)
        EXPECT_EQ(TabCaptionFromTitle(c.Title), c.Caption) << c.Name;
}
