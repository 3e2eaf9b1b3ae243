#pragma once
// The dialog in which the user enters the RSS address of a channel to add, or changes
// the address of a channel, names it (empty: the feed's title), and picks the channel's
// update interval on a slider, with the interval's name beside it. When adding, OK first
// looks for the feed at the address and shows its title, or why the address is refused;
// only an OK over a feed found closes the dialog.

#include "ui/dialogs/fBaseDlg.h"
#include "ui/dialogs/uFeedProbe.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

class TfNewChannel : public TfDialog {
    Q_OBJECT

public:
    explicit TfNewChannel(QWidget* parent = nullptr);

    // Fills the controls before a showing: the address box (which gets the focus, its
    // text selected), the name box and the slider at the channel's update-interval code.
    // OK closes at once, unless CheckFeedOnOk follows.
    void Prepare(const QString& address, int autoLoad, const QString& title = QString());
    // For this showing, OK looks for the feed first (subscribed names the channel that has
    // a feed address already); the feed found is then taken with TakeFoundFeed.
    void CheckFeedOnOk(TFeedProbe::TSubscribedTitle subscribed);
    // The feed found at the address, after a showing with the check that ended with mrOk;
    // taken once.
    std::optional<TProbeResult> TakeFoundFeed();

    // A login the user gave for the server of Address.
    struct TGivenLogin {
        std::string Address;
        THttpLogin Login;
        bool Keep = false; // "Zapamatovat"
    };
    // The login known already for the address's server, if any.
    using TKnownLogin = std::function<std::optional<THttpLogin>(const std::string& address)>;
    // Asks the user for the login the server at address wants (refused: the one given was
    // refused); none: Storno.
    using TLoginAsker = std::function<std::optional<TGivenLogin>(const std::string& address, const QString& realm,
                                                                 bool refused)>;
    // For this showing with the check, a server that asks for a login gets the known one,
    // else the one the user gives when asked (once, and once more after a refusal); the
    // check is then made again.
    void AskForLoginsWith(TKnownLogin known, TLoginAsker ask);
    // The logins given in a showing that found the feed with them; taken once.
    std::vector<TGivenLogin> TakeGivenLogins();
    // Ends the showing with mrOk, mrCancel...: mrOk of a showing with the check starts the
    // check, or closes when a feed was found for the address as it is now. Any other
    // result calls a running check off.
    void done(int result) override;
    // What position 0 of the slider stands for: the default interval's code (0: none).
    void SetDefaultInterval(int code);
    // The controls' contents after a showing that ended with mrOk; the name trimmed.
    QString Address() const;
    int AutoLoad() const;
    QString Title() const;
    // The "Složka" choice: the top ("žádná") first, then the given folders (paths shown with
    // " / " between levels); `current` is 0 for the top, i for folders[i - 1].
    void SetFolders(const QStringList& folders, int current);
    int FolderIndex() const;
    // "Otevírat články jako": 0 "výchozí (podle nastavení)", 1 "obsah z kanálu", 2 "webová
    // stránka", as the channel's TArticleView.
    void SetArticleView(int view);
    int ArticleView() const;

    QLineEdit* EdTitle = nullptr; // the channel's name; empty: the feed's title
    QLineEdit* EdChannelName = nullptr;
    QComboBox* CbxFolder = nullptr; // the folder the channel is in
    QComboBox* CbxArticleView = nullptr; // how the channel's articles open
    QSlider* TrackBar = nullptr; // positions 0..9, the update-interval codes
    QLabel* TrackLabel = nullptr;
    QLabel* LbFeedState = nullptr; // what the check is doing, what it found or why it refuses
    TFeedProbe* FeedProbe = nullptr;

    // The name of an update-interval code ("Vypnuto" for 0 ... "1 denně" for 9).
    static QString IntervalName(int position);

private:
    void TrackBarChange(int position);
    void StartFeedCheck();
    void FeedCheckEnded(TProbeResult&& result);
    // A server wants a login for the address (401 or 403): the user is asked and the check
    // made again with the login; without one, the address is refused with that reason.
    void LoginRequired(TProbeResult&& result);
    THttpLogin LoginFor(const std::string& address) const;
    void ShowFound(const TProbeResult& result);
    void ShowRefused(const TProbeResult& result);
    void ShowFeedState(const QString& text, bool refusal);
    // The typed address changed: what was found or refused belongs to the old one.
    void AddressEdited();
    void ForgetFeedCheck();

    int FDefaultInterval = 0;
    bool FCheckFeed = false;
    std::optional<TProbeResult> FFound; // the feed the check found for FFoundFor
    QString FFoundFor;                  // the address box's text the last check was made for
    TKnownLogin FKnownLogin;
    TLoginAsker FAskLogin;
    std::map<QString, TGivenLogin> FGivenLogins; // by server
    std::set<QString> FAskedAgain;               // servers asked again after a refusal
};
