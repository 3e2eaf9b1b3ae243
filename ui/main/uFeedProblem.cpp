#include "ui/main/uFeedProblem.h"

QString FeedProblemText(TFeedProblem problem)
{
    switch (problem) {
    case TFeedProblem::None: break;
    case TFeedProblem::NoFeedFound:
        return QStringLiteral("Na adrese není čitelný kanál ani stránka, která by kanál nabízela.");
    case TFeedProblem::AnnouncedNotAFeed:
        return QStringLiteral("Stránka nabízí kanál, ale na jeho adrese není čitelný kanál.");
    }
    return {};
}
