#pragma once
// The texts that tell the user why a channel's download gave no feed.

#include "decode/uDownloadedFeed.h"

#include <QString>

// Empty for TFeedProblem::None.
QString FeedProblemText(TFeedProblem problem);
