#pragma once
// Helpers for the reading model's tests: channels made from a short state string, the
// tree written as one line, a check of every count the model keeps against a recount,
// and a log of the model's notifications.

#include "reading/uReadingModel.h"

#include <gtest/gtest.h>

#include <QObject>

#include <string>
#include <vector>

namespace readingtest {

// A channel titled `title` whose articles have the states of `states` from the top:
// N new, U unread, R read; article i is titled "<title> article i", linked "<title>/i".
inline std::unique_ptr<TXMLChannel> Feed(const std::string& title, const std::string& states = "")
{
    auto channel = std::make_unique<TXMLChannel>(title, "http://" + title + ".example/", "", "http://" + title + ".example/feed");
    for (size_t i = 0; i < states.size(); ++i) {
        const TArticleStatus status = states[i] == 'N' ? asNew : states[i] == 'U' ? asUnread : asRead;
        channel->AddArticle(title + " article " + std::to_string(i), title + "/" + std::to_string(i), "", status);
    }
    return channel;
}

// Tech(Linux(l1) t1 t2) News(n1) top1 top2, with these new (N), unread (U) and read (R)
// articles: l1 NNR, t1 NU, t2 R, n1 UUN, top1 N, top2 none.
inline void BuildStartTree(TReadingModel& model)
{
    TReadingFolder& tech = *model.AddFolder(model.Top(), "Tech");
    TReadingFolder& linux = *model.AddFolder(tech, "Linux");
    TReadingFolder& news = *model.AddFolder(model.Top(), "News");
    model.AddChannel(Feed("l1", "NNR"), &linux);
    model.AddChannel(Feed("t1", "NU"), &tech);
    model.AddChannel(Feed("t2", "R"), &tech);
    model.AddChannel(Feed("n1", "UUN"), &news);
    model.AddChannel(Feed("top1", "N"));
    model.AddChannel(Feed("top2"));
}

// The tree in one line: a folder as "Name(children)", a channel by its title.
inline std::string Outline(const TReadingFolder& folder)
{
    std::string text;
    for (int row = 0; row < folder.ChildCount(); ++row) {
        if (!text.empty())
            text += ' ';
        const TReadingNode* child = folder.ChildAt(row);
        if (child->IsFolder()) {
            const auto& sub = static_cast<const TReadingFolder&>(*child);
            text += sub.Name() + '(' + Outline(sub) + ')';
        } else {
            text += static_cast<const TReadingChannel&>(*child).Channel().Title();
        }
    }
    return text;
}

inline TReadingChannel& ChannelTitled(const TReadingModel& model, const std::string& title)
{
    for (TReadingChannel* channel : model.ChannelsInTreeOrder())
        if (channel->Channel().Title() == title)
            return *channel;
    throw std::runtime_error("no channel " + title);
}

// The folder at a path of names such as "Tech/Linux"; "" is the top.
inline TReadingFolder& FolderAt(TReadingModel& model, const std::string& path)
{
    TReadingFolder* folder = &model.Top();
    size_t from = 0;
    while (from < path.size()) {
        const size_t end = std::min(path.find('/', from), path.size());
        folder = folder->FindFolder(path.substr(from, end - from));
        if (!folder)
            throw std::runtime_error("no folder " + path);
        from = end + 1;
    }
    return *folder;
}

// Recounts everything from the articles and checks what the model keeps: each folder's
// sums, each channel's counts, filter match, rows, parent, FolderPath and identifier.
inline void ExpectConsistent(const TReadingModel& model)
{
    int channels = 0;
    const std::function<TNodeSums(const TReadingFolder&)> check = [&](const TReadingFolder& folder) {
        TNodeSums sums;
        for (int row = 0; row < folder.ChildCount(); ++row) {
            const TReadingNode* child = folder.ChildAt(row);
            EXPECT_EQ(child->Parent(), &folder);
            EXPECT_EQ(child->Row(), row);
            if (child->IsFolder()) {
                sums += check(static_cast<const TReadingFolder&>(*child));
                continue;
            }
            const auto& channel = static_cast<const TReadingChannel&>(*child);
            ++channels;
            TArticleCounts counts;
            bool matches = !model.Filter().IsActive();
            for (int i = 0; i < channel.ShownArticles(); ++i) {
                const TXMLArticle& article = *channel.Channel().Article(i);
                counts.New += article.Status() == asNew ? 1 : 0;
                counts.Unread += article.Status() == asUnread ? 1 : 0;
                EXPECT_EQ(channel.ArticleMatches(i), !model.Filter().IsActive() || model.Filter().Admits(article))
                    << channel.Channel().Title() << " article " << i;
                matches = matches || model.Filter().Admits(article);
            }
            EXPECT_EQ(channel.Counts(), counts) << channel.Channel().Title();
            EXPECT_EQ(channel.Matches(), matches) << channel.Channel().Title();
            EXPECT_EQ(channel.Channel().FolderPath(), folder.Path()) << channel.Channel().Title();
            EXPECT_EQ(channel.Channel().Id(), channel.Id());
            EXPECT_EQ(model.FindChannel(channel.Id()), &channel);
            sums += channel.Sums();
        }
        EXPECT_EQ(folder.Sums(), sums) << "folder " << folder.Name();
        return sums;
    };
    check(model.Top());
    EXPECT_EQ(model.ChannelCount(), channels);
}

// Every notification of a model as a line; a line about rows also says how many rows the
// parent had when it was told, so that "about to" notifications are seen to come first.
class TNotificationLog : public QObject {
public:
    explicit TNotificationLog(TReadingModel& model);
    std::vector<std::string> Lines;

private:
    static std::string nameOf(const TReadingFolder* folder) { return folder->IsTop() ? "top" : folder->Name(); }
    void rows(const char* what, const TReadingFolder* folder, int first, int last);
    void articles(const char* what, const TReadingChannel* channel, int first, int last);
};

inline TNotificationLog::TNotificationLog(TReadingModel& model)
{
    using M = TReadingModel;
    const auto rowsOf = [this](const char* what) {
        return [this, what](const TReadingFolder* folder, int first, int last) { rows(what, folder, first, last); };
    };
    const auto articlesOf = [this](const char* what) {
        return [this, what](const TReadingChannel* channel, int first, int last) { articles(what, channel, first, last); };
    };
    connect(&model, &M::ChildrenAboutToBeInserted, this, rowsOf("insert?"));
    connect(&model, &M::ChildrenInserted, this, rowsOf("insert!"));
    connect(&model, &M::ChildrenAboutToBeRemoved, this, rowsOf("remove?"));
    connect(&model, &M::ChildrenRemoved, this, rowsOf("remove!"));
    connect(&model, &M::ArticlesAboutToBeInserted, this, articlesOf("articles insert?"));
    connect(&model, &M::ArticlesInserted, this, articlesOf("articles insert!"));
    connect(&model, &M::ArticlesAboutToBeRemoved, this, articlesOf("articles remove?"));
    connect(&model, &M::ArticlesRemoved, this, articlesOf("articles remove!"));
    connect(&model, &M::ArticlesChanged, this, articlesOf("articles changed"));
    connect(&model, &M::TreeAboutToBeRearranged, this, [this] { Lines.push_back("rearrange?"); });
    connect(&model, &M::TreeRearranged, this, [this] { Lines.push_back("rearrange!"); });
    connect(&model, &M::AboutToBeReset, this, [this] { Lines.push_back("reset?"); });
    connect(&model, &M::Reset, this, [this] { Lines.push_back("reset!"); });
    connect(&model, &M::ChannelChanged, this,
            [this](const TReadingChannel* channel) { Lines.push_back("channel " + channel->Channel().Title()); });
    connect(&model, &M::FolderChanged, this,
            [this](const TReadingFolder* folder) { Lines.push_back("folder " + nameOf(folder)); });
    connect(&model, &M::FolderExpansionChanged, this, [this](const TReadingFolder* folder) {
        Lines.push_back("expanded " + nameOf(folder) + (folder->Expanded() ? " yes" : " no"));
    });
    connect(&model, &M::FilterChanged, this, [this] { Lines.push_back("filter"); });
    connect(&model, &M::TotalChanged, this, [this](int total) { Lines.push_back("total " + std::to_string(total)); });
    connect(&model, &M::ArticleStateChanged, this, [this](const TReadingChannel* channel, int index) {
        Lines.push_back("state " + channel->Channel().Title() + ' ' + std::to_string(index));
    });
}

inline void TNotificationLog::rows(const char* what, const TReadingFolder* folder, int first, int last)
{
    Lines.push_back(std::string(what) + ' ' + nameOf(folder) + ' ' + std::to_string(first) + ".." +
                    std::to_string(last) + " of " + std::to_string(folder->ChildCount()));
}

inline void TNotificationLog::articles(const char* what, const TReadingChannel* channel, int first, int last)
{
    Lines.push_back(std::string(what) + ' ' + channel->Channel().Title() + ' ' + std::to_string(first) + ".." +
                    std::to_string(last) + " of " + std::to_string(channel->ShownArticles()));
}

} // namespace readingtest
