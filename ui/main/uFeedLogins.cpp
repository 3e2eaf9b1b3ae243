#include "ui/main/uFeedLogins.h"

#include "store/tpChannel.h"
#include "store/uAddressLogin.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace {

QUrl UrlOf(const std::string& address)
{
    return QUrl(QString::fromStdString(address));
}

QString KeyOf(const std::string& address)
{
    return browser::FeedLoginKey(UrlOf(address));
}

// A redirect from https to http: a login never goes there, and nobody is asked for one.
bool Downgraded(const std::string& from, const std::string& to)
{
    return UrlOf(from).scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && UrlOf(to).scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

// Header bytes: UTF-8 where they are that, else ISO 8859-1 as HTTP had them first.
QString RealmText(const std::string& bytes)
{
    const QString utf8 = QString::fromUtf8(bytes);
    return utf8.contains(QChar::ReplacementCharacter) ? QString::fromLatin1(bytes) : utf8;
}

THttpLogin HttpLogin(const browser::TLoginAnswer& answer)
{
    return {answer.User.toStdString(), answer.Password.toStdString()};
}

browser::TLoginAnswer LoginAnswer(const THttpLogin& login, bool remember)
{
    return {QString::fromStdString(login.User), QString::fromStdString(login.Password), remember};
}

} // namespace

TFeedLogins::TFeedLogins(QWidget* dialogParent, THooks hooks)
    : QObject(dialogParent), FDialogParent(dialogParent), FHooks(std::move(hooks))
{
}

THttpLogin TFeedLogins::LoginFor(std::int32_t id, const std::string& address)
{
    FQuestionsAsked.erase(id);
    const QString key = KeyOf(address);
    const std::optional<THttpLogin> login = UsableLogin(key);
    if (!login) {
        FSent.erase(id);
        return {};
    }
    FSent[id] = {key, *login};
    return *login;
}

std::optional<THttpLogin> TFeedLogins::UsableLogin(const QString& key) const
{
    std::optional<THttpLogin> login;
    if (const auto typed = FTyped.find(key); typed != FTyped.end())
        login = typed->second;
    else if (const std::optional<browser::TLoginAnswer> kept = browser::FindKeptLogin(key))
        login = HttpLogin(*kept);
    if (!login || FRefused.contains({key, {login->User, login->Password}}))
        return std::nullopt;
    return login;
}

bool TFeedLogins::TakeResult(std::int32_t id, TDownloadResult& result)
{
    std::optional<TSent> sent;
    if (const auto found = FSent.find(id); found != FSent.end()) {
        sent = found->second;
        FSent.erase(found);
    }
    const TDownloadOutcome& outcome = result.Outcome;
    if (!outcome.LoginAsked) {
        if (sent && outcome.Succeeded())
            NoteWorked(id, *sent);
        FToKeep.erase(id);
        return false;
    }
    const std::optional<TFeed> feed = FHooks.Feed(id);
    if (!feed || Downgraded(feed->Address, outcome.FinalUrl))
        return false;
    const QString key = KeyOf(outcome.FinalUrl);
    // A redirect to another server did not carry the login: that one was never refused.
    if (sent && sent->Key == key)
        NoteRefused(id, *sent);
    if (FDeclined.contains(id))
        return false;
    if (Queued(id))
        return true; // its question comes in turn
    // The address of the server that asked: the feed's own, or where its redirect led.
    const std::string address = KeyOf(feed->Address) == key ? feed->Address : outcome.FinalUrl;
    if (const std::optional<THttpLogin> login = UsableLogin(key)) {
        Fetch(id, key, address, *login);
        return true;
    }
    int& asked = FQuestionsAsked[id];
    if (asked >= 2)
        return false; // asked, refused, asked again and refused again
    ++asked;
    const bool refused = sent && sent->Key == key;
    FQuestions.push_back({id, key, address, RealmText(outcome.LoginAsked->Realm), refused,
                          std::move(result)});
    AskSoon();
    return true;
}

void TFeedLogins::Fetch(std::int32_t id, const QString& key, const std::string& address, const THttpLogin& login)
{
    FSent[id] = {key, login};
    FHooks.Fetch(id, address, login);
}

void TFeedLogins::NoteWorked(std::int32_t id, const TSent& sent)
{
    const auto toKeep = FToKeep.find(id);
    if (toKeep == FToKeep.end())
        return;
    if (toKeep->second.first == sent.Key && toKeep->second.second == sent.Login)
        browser::KeepLogin(sent.Key, LoginAnswer(sent.Login, true));
    FToKeep.erase(toKeep);
}

void TFeedLogins::NoteRefused(std::int32_t id, const TSent& sent)
{
    FRefused.insert({sent.Key, {sent.Login.User, sent.Login.Password}});
    if (const auto typed = FTyped.find(sent.Key); typed != FTyped.end() && typed->second == sent.Login)
        FTyped.erase(typed);
    FToKeep.erase(id);
}

bool TFeedLogins::Queued(std::int32_t id) const
{
    return id == FAsking
        || std::any_of(FQuestions.begin(), FQuestions.end(), [&](const TQuestion& q) { return q.Id == id; });
}

bool TFeedLogins::Waiting(std::int32_t id) const
{
    return Queued(id);
}

int TFeedLogins::WaitingCount() const
{
    return static_cast<int>(FQuestions.size()) + (FAsking >= 0 ? 1 : 0);
}

// The dialog opens from the event loop, never inside the application of downloads.
void TFeedLogins::AskSoon()
{
    if (FAskScheduled || FAsking >= 0 || FQuestions.empty())
        return;
    FAskScheduled = true;
    QTimer::singleShot(0, this, [this] {
        FAskScheduled = false;
        AskNext();
    });
}

void TFeedLogins::AskNext()
{
    if (FAsking >= 0 || FQuestions.empty())
        return;
    TQuestion question = std::move(FQuestions.front());
    FQuestions.pop_front();
    const std::optional<TFeed> feed = FHooks.Feed(question.Id);
    if (!feed) {
        AskSoon();
        return;
    }
    // A login typed meanwhile for the same server (for another channel) is tried first.
    if (const std::optional<THttpLogin> login = UsableLogin(question.Key)) {
        Fetch(question.Id, question.Key, question.Address, *login);
        AskSoon();
        return;
    }
    FAsking = question.Id;
    const QPointer<TFeedLogins> alive(this);
    const browser::TLoginRequest request{UrlOf(question.Address), question.Realm, {}, feed->Title, question.Refused};
    const std::optional<browser::TLoginAnswer> answer = browser::AskForLogin(FDialogParent, request);
    if (!alive)
        return; // the window went while the dialog was open
    FAsking = -1;
    Answer(std::move(question), answer);
    AskSoon();
}

void TFeedLogins::Answer(TQuestion question, const std::optional<browser::TLoginAnswer>& answer)
{
    if (!FHooks.Feed(question.Id))
        return; // deleted while the dialog was open
    if (!answer) {
        FDeclined.insert(question.Id);
        FHooks.Apply(question.Id, std::move(question.Result));
        return;
    }
    const THttpLogin login = HttpLogin(*answer);
    // Typed again after a refusal, the same login is given its chance once more.
    FRefused.erase({question.Key, {login.User, login.Password}});
    FTyped[question.Key] = login;
    if (answer->Remember)
        FToKeep[question.Id] = {question.Key, login};
    Fetch(question.Id, question.Key, question.Address, login);
}

std::optional<THttpLogin> TFeedLogins::KnownLogin(const std::string& address) const
{
    return UsableLogin(KeyOf(AddressWithoutLogin(address)));
}

void TFeedLogins::GiveLogin(const std::string& address, const THttpLogin& login, bool keep)
{
    const QString key = KeyOf(AddressWithoutLogin(address));
    if (keep) {
        KeepGivenLogin(key, login);
        return;
    }
    FTyped[key] = login;
    FRefused.erase({key, {login.User, login.Password}});
}

std::string TFeedLogins::KeepAddressLogin(const std::string& address)
{
    TSplitAddress split = SplitAddressLogin(address);
    if (split.Login)
        KeepGivenLogin(KeyOf(split.Address), {split.Login->User, split.Login->Password});
    return split.Address;
}

bool TFeedLogins::KeepChannelLogin(TXMLChannel& channel)
{
    const std::optional<TAddressLogin> login = TakeLoginOutOfChannel(channel);
    if (!login)
        return false;
    KeepGivenLogin(KeyOf(channel.RssLink()), {login->User, login->Password});
    return true;
}

void TFeedLogins::KeepGivenLogin(const QString& key, const THttpLogin& login)
{
    FTyped[key] = login; // for this run also when the store cannot keep it
    FRefused.erase({key, {login.User, login.Password}});
    browser::KeepLogin(key, LoginAnswer(login, true));
}
