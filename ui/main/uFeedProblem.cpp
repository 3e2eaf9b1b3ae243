#include "ui/main/uFeedProblem.h"

QString FeedProblemText(TFeedProblem problem)
{
    switch (problem) {
    case TFeedProblem::None: break;
    case TFeedProblem::NoFeedFound:
        return QStringLiteral("Adresa nevede na kanál a stránka na ní žádný kanál nenabízí.");
    case TFeedProblem::AnnouncedNotAFeed:
        return QStringLiteral("Stránka nabízí kanál, ale na jeho adrese žádný kanál není.");
    }
    return {};
}
