#pragma once
// Logins of feeds behind HTTP authentication. Each download of a feed takes along the
// login known for its server (kept by "Zapamatovat", or typed earlier in this run). A
// server that asks for a login it was not given, or refuses the one it got, has the
// download taken over here: it is made again with a login known by now, else the user
// is asked in the login dialog, one dialog at a time, each channel once per request and
// once more after a refusal. Storno hands the download back to be applied as the
// server's refusal. A login written into a feed address ("user:password@") is moved out
// of the address into the store of kept logins.
//
// A login goes only to the server that asked for it: a download whose redirect led to
// another server is made again to the address that asked, and a redirect from https to
// http never gets a question.

#include "net/tpDownload.h"
#include "ui/browser/frmLogin.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

class QWidget;
class TXMLChannel;

class TFeedLogins : public QObject {
    Q_OBJECT
public:
    struct TFeed {
        std::string Address; // the feed address, without a login
        QString Title;       // as the tree shows the channel
    };
    struct THooks {
        // The channel's feed; none once the channel is gone.
        std::function<std::optional<TFeed>(std::int32_t id)> Feed;
        // Downloads address for the channel again, with the login.
        std::function<void(std::int32_t id, const std::string& address, const THttpLogin& login)> Fetch;
        // The download is applied as it came (the server's refusal).
        std::function<void(std::int32_t id, TDownloadResult result)> Apply;
    };

    // The login dialog opens over dialogParent.
    TFeedLogins(QWidget* dialogParent, THooks hooks);

    // The login the channel's download of address goes with (none when none is known);
    // a new request of the channel, which may ask the user again.
    THttpLogin LoginFor(std::int32_t id, const std::string& address);
    // Every finished download passes here before it is applied. True when it is taken
    // over (fetched again with a login, or waiting for the user's answer); false when it
    // is to be applied as it came. A login that worked and was ticked is kept here.
    bool TakeResult(std::int32_t id, TDownloadResult& result);

    // Channels waiting for the user's answer (or for their turn to be asked).
    bool Waiting(std::int32_t id) const;
    int WaitingCount() const;
    // A refresh the user asked for: channels whose question was answered with Storno are
    // asked again (downloads made by their update interval are not).
    void ForgetDeclined() { FDeclined.clear(); }
    void ForgetDeclined(std::int32_t id) { FDeclined.erase(id); }

    // A login the user gave for address elsewhere (the add dialog, after its download of
    // the address asked for one and took it): used for the address's server in this run,
    // and kept when keep is set.
    void GiveLogin(const std::string& address, const THttpLogin& login, bool keep);
    // The login a download of address would go with now (kept or typed in this run, and
    // not refused); none when none is known.
    std::optional<THttpLogin> KnownLogin(const std::string& address) const;

    // The address without its login; the login, if any, is kept for the address's server.
    std::string KeepAddressLogin(const std::string& address);
    // The same for a channel's addresses (see TakeLoginOutOfChannel); true when the feed
    // address held a login.
    bool KeepChannelLogin(TXMLChannel& channel);

private:
    struct TSent {
        QString Key;
        THttpLogin Login;
    };
    struct TQuestion {
        std::int32_t Id = -1;
        QString Key;         // of the server that asked
        std::string Address; // downloaded again with the answer
        QString Realm;
        bool Refused = false;
        TDownloadResult Result; // applied after Storno
    };

    std::optional<THttpLogin> UsableLogin(const QString& key) const;
    void Fetch(std::int32_t id, const QString& key, const std::string& address, const THttpLogin& login);
    void NoteWorked(std::int32_t id, const TSent& sent);
    void NoteRefused(std::int32_t id, const TSent& sent);
    bool Queued(std::int32_t id) const;
    void AskSoon();
    void AskNext();
    void Answer(TQuestion question, const std::optional<browser::TLoginAnswer>& answer);
    void KeepGivenLogin(const QString& key, const THttpLogin& login);

    QWidget* FDialogParent;
    THooks FHooks;
    std::map<std::int32_t, TSent> FSent;            // the login each download in the pool went with
    std::map<std::int32_t, int> FQuestionsAsked;    // per channel, since its latest request
    std::map<QString, THttpLogin> FTyped;           // typed in this run, by server
    std::set<std::pair<QString, std::pair<std::string, std::string>>> FRefused; // server, user, password
    std::map<std::int32_t, std::pair<QString, THttpLogin>> FToKeep; // ticked, kept once they work
    std::deque<TQuestion> FQuestions;
    std::set<std::int32_t> FDeclined;
    std::int32_t FAsking = -1; // the channel whose dialog is open
    bool FAskScheduled = false;
};
