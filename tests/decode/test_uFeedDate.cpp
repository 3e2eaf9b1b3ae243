// The dates of feed items, in the forms feeds write them.

#include "decode/uFeedDate.h"

#include <gtest/gtest.h>

namespace {

struct TDateCase {
    const char* Text;
    const char* Instant; // ISO 8601 UTC; nullptr: no date
};

std::string parsed(const char* text)
{
    const auto date = ParseFeedDate(text);
    return date ? IsoUtcDate(*date) : "no date";
}

void expectCases(const std::vector<TDateCase>& cases)
{
    for (const TDateCase& c : cases)
        EXPECT_EQ(parsed(c.Text), c.Instant ? c.Instant : "no date") << '"' << c.Text << '"';
}

} // namespace

TEST(FeedDate, MailDatesOfRss)
{
    expectCases({
        {"Tue, 10 Jun 2003 04:00:00 GMT", "2003-06-10T04:00:00Z"},
        {"Tue, 10 Jun 2003 04:00:00 +0200", "2003-06-10T02:00:00Z"},
        {"Mon, 01 Jan 2018 01:00:00 +0200", "2017-12-31T23:00:00Z"},
        {"10 Jun 2003 04:00:00 -0330", "2003-06-10T07:30:00Z"},
        {"Wed,02 Oct 2002 08:00:00 EST", "2002-10-02T13:00:00Z"},
        {"Wed, 2 Oct 2002 08:00:00 EDT", "2002-10-02T12:00:00Z"},
        {"Thu, 29 Nov 2018 10:00:00 PST", "2018-11-29T18:00:00Z"},
        {"Thu, 29 Nov 2018 10:00:00 CEST", "2018-11-29T08:00:00Z"},
        {"Thu, 29 Nov 2018 10:00:00 UT", "2018-11-29T10:00:00Z"},
        {"Thu, 29 Nov 2018 10:00:00 GMT+1", "2018-11-29T09:00:00Z"},
        {"Thu, 29 Nov 2018 10:00:00 +01:00", "2018-11-29T09:00:00Z"},
        {"Thu, 29 Nov 2018 10:00:00 +0000 (UTC)", "2018-11-29T10:00:00Z"},
        // Two-digit years, and an hour written without a colon.
        {"Sun, 19 May 02 15:21:36 GMT", "2002-05-19T15:21:36Z"},
        {"Thu, 1 Jan 98 00:00 +0000", "1998-01-01T00:00:00Z"},
        {"03 Apr 02 1500 GMT", "2002-04-03T15:00:00Z"},
        // Without a zone (UTC), without a time (midnight), blanks around and inside.
        {"Tue, 10 Jun 2003 04:00:00", "2003-06-10T04:00:00Z"},
        {"Tue, 10 Jun 2003", "2003-06-10T00:00:00Z"},
        {"\n   Tue,  10 Jun 2003\t04:00:00 GMT  \n", "2003-06-10T04:00:00Z"},
        // Whole month names, letter case, and other languages.
        {"Tue, 10 June 2003 04:00:00 GMT", "2003-06-10T04:00:00Z"},
        {"TUE, 10 JUN 2003 04:00:00 gmt", "2003-06-10T04:00:00Z"},
        {"Seg, 24 Set 2018 19:18:49 -0300", "2018-09-24T22:18:49Z"},
        {"mer, 14 nov 2018 10:00:00 +0100", "2018-11-14T09:00:00Z"},
        {"Di, 14 Okt 2014 10:00:00 +0200", "2014-10-14T08:00:00Z"},
        {"Mi, 03 Dez 2014 10:00:00 +0100", "2014-12-03T09:00:00Z"},
        {"jeu., 10 juil. 2014 10:00:00 +0200", "2014-07-10T08:00:00Z"},
        {"mar., 10 juin 2014 10:00:00 +0200", "2014-06-10T08:00:00Z"},
        {"Sáb, 15 Ago 2015 10:00:00 +0000", "2015-08-15T10:00:00Z"},
        // The last second of a leap-second minute, and a leap day.
        {"Fri, 31 Dec 1999 23:59:60 GMT", "1999-12-31T23:59:59Z"},
        {"Mon, 29 Feb 2016 12:00:00 GMT", "2016-02-29T12:00:00Z"},
        // No such day or time, an unknown month or zone, not a date at all.
        {"Sun, 29 Feb 2015 12:00:00 GMT", nullptr},
        {"Tue, 31 Jun 2003 04:00:00 GMT", nullptr},
        {"Tue, 10 Jun 2003 24:00:00 GMT", nullptr},
        {"Tue, 10 Jun 2003 04:60:00 GMT", nullptr},
        {"Tue, 10 Foo 2003 04:00:00 GMT", nullptr},
        {"Tue, 10 Jun 2003 04:00:00 XYZ", nullptr},
        {"Tue, 10 Jun 2003 04:00:00 A", nullptr},
        {"Tue, 10 Jun 2003 04:00:00 +2500", nullptr},
        {"Tue, 10 Jun 2003 04:00:00 GMT trailing words", nullptr},
        {"Tue, 10 Jun 203 04:00:00 GMT", nullptr},
        {"June 10, 2003", nullptr},
        {"10/06/2003", nullptr},
        {"yesterday", nullptr},
        {"", nullptr},
        {"   ", nullptr},
    });
}

TEST(FeedDate, IsoDatesOfAtomDublinCoreAndJsonFeed)
{
    expectCases({
        {"2003-12-13T18:30:02Z", "2003-12-13T18:30:02Z"},
        {"2003-12-13T18:30:02.25Z", "2003-12-13T18:30:02Z"},
        {"2003-12-13T18:30:02+01:00", "2003-12-13T17:30:02Z"},
        {"2003-12-13T18:30:02-05:00", "2003-12-13T23:30:02Z"},
        {"2003-12-13T22:30:02-0500", "2003-12-14T03:30:02Z"},
        {"2003-12-13 18:30:02+01", "2003-12-13T17:30:02Z"},
        {"2003-12-13t18:30:02z", "2003-12-13T18:30:02Z"},
        {"2003-12-13T18:30Z", "2003-12-13T18:30:00Z"},
        {"2003-12-13T18:30:02", "2003-12-13T18:30:02Z"},
        {"2003-12-13", "2003-12-13T00:00:00Z"},
        {" 2003-12-13T18:30:02Z\n", "2003-12-13T18:30:02Z"},
        {"1969-12-31T23:59:59Z", "1969-12-31T23:59:59Z"},
        {"2003-13-01", nullptr},
        {"2003-02-29T10:00:00Z", nullptr},
        {"2003-12-13T", nullptr},
        {"2003-12-13T18:30:02+25:00", nullptr},
        {"2003-12-13T18:30:02Q", nullptr},
        {"2003-12-13T18:30:02Z junk", nullptr},
        {"2003-12", nullptr},
    });
}
