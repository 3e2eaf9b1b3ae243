/*
 * Builds the form for adding or changing a channel: an address box with a status label under it, a
 * name box, an update-interval slider, a folder choice and an article-view choice. Prepare resets
 * the per-showing state, and CheckFeedOnOk turns the check on. With the check on, done(mrOk) does
 * not close the dialog; it starts FeedProbe on the typed address instead. FeedCheckEnded then
 * either asks for a login and checks again, shows why the address was refused, or stores the found
 * feed in FFound. A later OK closes the dialog only while the address box still holds FFoundFor.
 */
#include "ui/dialogs/frmNewChannel.h"

#include "store/tpChannel.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QUrl>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// Width of the address box and status label; titles and addresses in the status are elided to
// three quarters of it (324 px).
constexpr int FieldWidth = 432;
constexpr int FeedStateLines = 3;
const QColor RefusalColor(160, 0, 0);

// Restored by ForgetFeedCheck after ShowFound has put a found feed's title in its place.
QString TitlePlaceholder()
{
    return TfNewChannel::tr("from the channel");
}

} // namespace

TfNewChannel::TfNewChannel(QWidget* parent)
    : TfDialog(parent)
{
    setWindowTitle(tr("New channel"));

    EdChannelName = new QLineEdit(Client);
    EdChannelName->setMinimumWidth(FieldWidth);
    auto* addressLabel = new QLabel(tr("RSS channel address"), Client);
    addressLabel->setBuddy(EdChannelName);
    EdTitle = new QLineEdit(Client);
    EdTitle->setPlaceholderText(TitlePlaceholder());
    auto* titleLabel = new QLabel(tr("Channel name"), Client);
    titleLabel->setBuddy(EdTitle);

    TrackBar = new QSlider(Qt::Horizontal, Client);
    // One slider position per AutoLoadLabels entry, so the position is the update-interval code
    // itself.
    TrackBar->setRange(0, static_cast<int>(std::size(AutoLoadLabels)) - 1);
    TrackBar->setPageStep(1);
    TrackBar->setTickPosition(QSlider::TicksBelow);
    TrackBar->setTickInterval(1);
    TrackBar->setFixedWidth(150);
    // The label is set here by hand because valueChanged, and with it TrackBarChange, fires only
    // when the position later changes.
    TrackLabel = new QLabel(IntervalName(0), Client);
    auto* intervalLabel = new QLabel(tr("Interval of the automatic refresh"), Client);
    connect(TrackBar, &QSlider::valueChanged, this, &TfNewChannel::TrackBarChange);

    CbxFolder = new QComboBox(Client);
    CbxFolder->setObjectName("CbxFolder");
    auto* folderLabel = new QLabel(tr("Folder"), Client);
    folderLabel->setBuddy(CbxFolder);
    // Leaves only the top-level entry until the caller supplies its folders.
    SetFolders({}, 0);
    CbxArticleView = new QComboBox(Client);
    CbxArticleView->setObjectName("CbxArticleView");
    CbxArticleView->addItems({tr("default (as in the settings)"), tr("content from the channel"),
                              tr("web page")});
    auto* articleViewLabel = new QLabel(tr("Open articles as"), Client);
    articleViewLabel->setBuddy(CbxArticleView);

    LbFeedState = new QLabel(Client);
    LbFeedState->setTextFormat(Qt::PlainText); // feed titles are shown as they are written
    LbFeedState->setWordWrap(true);
    LbFeedState->setFixedWidth(FieldWidth);
    LbFeedState->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reserves three lines of text plus 4 px, so a longer status fits without the label growing.
    LbFeedState->setMinimumHeight(FeedStateLines * LbFeedState->fontMetrics().lineSpacing() + 4);
    LbFeedState->setVisible(false);
    FeedProbe = new TFeedProbe(this);
    // Prepare's setText also lands here; Prepare clears FCheckFeed first, so that change is
    // ignored.
    connect(EdChannelName, &QLineEdit::textChanged, this, &TfNewChannel::AddressEdited);

    auto* grid = new QGridLayout(Client);
    grid->setContentsMargins(4, 8, 4, 8);
    grid->setVerticalSpacing(2);
    grid->addWidget(addressLabel, 0, 0, 1, 2);
    grid->addWidget(EdChannelName, 1, 0, 1, 2);
    grid->addWidget(LbFeedState, 2, 0, 1, 2);
    // Rows 3, 6, 9 and 12 stay empty as 12 px gaps between the groups.
    grid->setRowMinimumHeight(3, 12);
    grid->addWidget(titleLabel, 4, 0, 1, 2);
    grid->addWidget(EdTitle, 5, 0, 1, 2);
    grid->setRowMinimumHeight(6, 12);
    grid->addWidget(intervalLabel, 7, 0, 1, 2);
    grid->addWidget(TrackBar, 8, 0);
    grid->addWidget(TrackLabel, 8, 1);
    grid->setRowMinimumHeight(9, 12);
    grid->addWidget(folderLabel, 10, 0, 1, 2);
    grid->addWidget(CbxFolder, 11, 0, 1, 2);
    grid->setRowMinimumHeight(12, 12);
    grid->addWidget(articleViewLabel, 13, 0, 1, 2);
    grid->addWidget(CbxArticleView, 14, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    setTabOrder(EdChannelName, EdTitle);
    setTabOrder(EdTitle, TrackBar);
    setTabOrder(TrackBar, CbxFolder);
    setTabOrder(CbxFolder, CbxArticleView);
}

// A position outside the label table gives an empty string, for example -1 or the table's size;
// the "AutoLoad" context is the same one the settings dialog uses.
QString TfNewChannel::IntervalName(int position)
{
    if (position < 0 || position >= static_cast<int>(std::size(AutoLoadLabels)))
        return {};
    return QCoreApplication::translate("AutoLoad", AutoLoadLabels[position]);
}

// Example: with a default code of 3, position 0 shows "Default (" followed by code 3's name and
// ")".
void TfNewChannel::TrackBarChange(int position)
{
    // Position 0 is "no interval of its own": with a default interval, that one applies.
    if (position == 0 && FDefaultInterval > 0)
        TrackLabel->setText(tr("Default (%1)").arg(IntervalName(FDefaultInterval)));
    else
        TrackLabel->setText(IntervalName(position));
}

void TfNewChannel::SetDefaultInterval(int code)
{
    FDefaultInterval = code;
    // The label is refreshed at once because the slider may stay where it is.
    TrackBarChange(TrackBar->value());
}

// Clears the check and the login callbacks, so CheckFeedOnOk and AskForLoginsWith must be called
// after this, for each showing.
void TfNewChannel::Prepare(const QString& address, int autoLoad, const QString& title)
{
    FCheckFeed = false;
    FKnownLogin = nullptr;
    FAskLogin = nullptr;
    FGivenLogins.clear();
    FAskedAgain.clear();
    ForgetFeedCheck();
    LbFeedState->setVisible(false);
    EdTitle->setText(title);
    EdChannelName->setText(address);
    // QSlider clamps an autoLoad outside 0..9 to the nearest end.
    TrackBar->setValue(autoLoad);
    EdChannelName->selectAll();
    EdChannelName->setFocus();
}

QString TfNewChannel::Address() const
{
    return EdChannelName->text();
}

int TfNewChannel::AutoLoad() const
{
    return TrackBar->value();
}

QString TfNewChannel::Title() const
{
    return EdTitle->text().trimmed();
}

void TfNewChannel::SetFolders(const QStringList& folders, int current)
{
    CbxFolder->clear();
    CbxFolder->addItem(tr("none (the top level)"));
    CbxFolder->addItems(folders);
    // The index is held to 0..folders.size(); for example, 3 folders with current 7 select the
    // last folder, at index 3.
    CbxFolder->setCurrentIndex(std::clamp(current, 0, static_cast<int>(folders.size())));
}

int TfNewChannel::FolderIndex() const
{
    // An empty box gives -1; that is reported as the top level, 0.
    return std::max(CbxFolder->currentIndex(), 0);
}

void TfNewChannel::SetArticleView(int view)
{
    CbxArticleView->setCurrentIndex(std::clamp(view, 0, CbxArticleView->count() - 1));
}

int TfNewChannel::ArticleView() const
{
    return std::max(CbxArticleView->currentIndex(), 0);
}

// ---------------------------------------------------------------------------------------
// The check for the feed before a channel is added

void TfNewChannel::CheckFeedOnOk(TFeedProbe::TSubscribedTitle subscribed)
{
    FeedProbe->SetSubscribedTitle(std::move(subscribed));
    FCheckFeed = true;
    // ForgetFeedCheck also puts the hint about what OK does into the now-visible status label.
    ForgetFeedCheck();
    LbFeedState->setVisible(true);
}

std::optional<TProbeResult> TfNewChannel::TakeFoundFeed()
{
    // Once the feed is taken, the dialog holds none, so any later OK would check again.
    FFoundFor.clear();
    return std::exchange(FFound, std::nullopt);
}

void TfNewChannel::done(int result)
{
    // Cancel, or an OK in a showing without the check, ends the showing at once and stops any
    // running probe.
    if (result != mrOk || !FCheckFeed) {
        FeedProbe->Cancel();
        TfDialog::done(result);
        return;
    }
    // The stored feed counts only while the address box still holds exactly the text it was found
    // for.
    if (FFound && FFoundFor == EdChannelName->text()) {
        TfDialog::done(mrOk);
        return;
    }
    // An OK that arrives while a check is running is dropped, and the dialog stays open.
    if (!FeedProbe->Running())
        StartFeedCheck();
}

void TfNewChannel::StartFeedCheck()
{
    ForgetFeedCheck();
    FFoundFor = EdChannelName->text(); // kept also for a refusal, until the address is edited
    // OK is enabled again by FeedCheckEnded or by ForgetFeedCheck.
    DlgButtons->Button(bkOK)->setEnabled(false);
    ShowFeedState(tr("Looking for a channel at the address given..."), false);
    FeedProbe->Start(FFoundFor, [this](TProbeResult&& result) { FeedCheckEnded(std::move(result)); });
}

void TfNewChannel::FeedCheckEnded(TProbeResult&& result)
{
    DlgButtons->Button(bkOK)->setEnabled(true);
    // Handled before the Found test: a login request may end in a new check rather than a refusal.
    if (result.Verdict == TProbeVerdict::LoginRequired) {
        LoginRequired(std::move(result));
        return;
    }
    if (!result.Found()) {
        ShowRefused(result);
        return;
    }
    ShowFound(result);
    // FFoundFor already holds the checked text, set by StartFeedCheck, so the next OK with the
    // same text closes the dialog.
    FFound = std::move(result);
    EdChannelName->setFocus(); // Enter confirms
}

void TfNewChannel::AskForLoginsWith(TKnownLogin known, TLoginAsker ask)
{
    FKnownLogin = std::move(known);
    FAskLogin = std::move(ask);
    // The probe asks LoginFor for every address it requests.
    FeedProbe->SetLoginFor([this](const std::string& address) { return LoginFor(address); });
}

std::vector<TfNewChannel::TGivenLogin> TfNewChannel::TakeGivenLogins()
{
    // The map is ordered by server text, so the logins come out sorted by server.
    std::vector<TGivenLogin> given;
    for (auto& [server, login] : FGivenLogins)
        given.push_back(std::move(login));
    FGivenLogins.clear();
    return given;
}

namespace {

// The server part of an address: scheme, host and port.
QString ServerOf(const std::string& address)
{
    return QUrl(QString::fromStdString(address))
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString();
}

} // namespace

THttpLogin TfNewChannel::LoginFor(const std::string& address) const
{
    // A login the user gave in this showing wins over the known one.
    if (const auto given = FGivenLogins.find(ServerOf(address)); given != FGivenLogins.end())
        return given->second.Login;
    if (FKnownLogin)
        if (const std::optional<THttpLogin> known = FKnownLogin(address))
            return *known;
    // Neither source has one: an empty login.
    return {};
}

void TfNewChannel::LoginRequired(TProbeResult&& result)
{
    // A login goes only to the server that asked; one behind a redirect to another server
    // is not asked for here.
    const QString server = ServerOf(result.LoginAddress);
    // The asker is skipped when there is none, when no login address came back, or when the asking
    // server differs from the feed address's server.
    if (!FAskLogin || result.LoginAddress.empty() || server != ServerOf(result.Address)) {
        ShowRefused(result);
        return;
    }
    // Refused means this server already had a login, given or known, and still asked. Trace: the
    // first 401 with nothing known asks normally; the second asks again with refused set and
    // records the server in FAskedAgain; a third ends in a refusal.
    const bool refused = FGivenLogins.contains(server) || (FKnownLogin && FKnownLogin(result.LoginAddress));
    if (refused && !FAskedAgain.insert(server).second) {
        ShowRefused(result);
        return;
    }
    std::optional<TGivenLogin> given = FAskLogin(result.LoginAddress, QString::fromStdString(result.LoginRealm), refused);
    if (!given) {
        ShowRefused(result);
        return;
    }
    // The login is stored under the address that asked, whatever the asker filled in.
    given->Address = result.LoginAddress;
    FGivenLogins[server] = std::move(*given);
    // The new check gets this login from FGivenLogins through LoginFor.
    StartFeedCheck();
}

void TfNewChannel::ShowFound(const TProbeResult& result)
{
    const QFontMetrics metrics = LbFeedState->fontMetrics();
    const QString title = QString::fromStdString(result.Channel->Title());
    const QString address = QString::fromStdString(result.Address);
    ShowFeedState(tr("Channel \"%1\" found.\nChannel address: %2\nConfirm with OK and the channel is added.")
                      .arg(metrics.elidedText(title, Qt::ElideRight, FieldWidth * 3 / 4),
                           metrics.elidedText(address, Qt::ElideMiddle, FieldWidth * 3 / 4)),
                  false);
    // The placeholder shows the title the channel gets while the name box stays empty.
    if (!title.isEmpty())
        EdTitle->setPlaceholderText(title);
}

void TfNewChannel::ShowRefused(const TProbeResult& result)
{
    QString text = ProbeRefusalText(result);
    // Announced: the page pointed to a feed address, which is shown under the reason.
    if (result.Announced) {
        const QString address = QString::fromStdString(result.Address);
        text += tr("\nChannel address from the page: %1")
                    .arg(LbFeedState->fontMetrics().elidedText(address, Qt::ElideMiddle, FieldWidth * 3 / 4));
    }
    ShowFeedState(text, true);
}

void TfNewChannel::ShowFeedState(const QString& text, bool refusal)
{
    QPalette palette = LbFeedState->palette();
    // A refusal is drawn in dark red; any other state uses the dialog's own text colour.
    palette.setColor(QPalette::WindowText, refusal ? RefusalColor : this->palette().color(QPalette::WindowText));
    LbFeedState->setPalette(palette);
    LbFeedState->setText(text);
}

void TfNewChannel::AddressEdited()
{
    // Retyping the checked text as it was keeps the result.
    if (!FCheckFeed || EdChannelName->text() == FFoundFor)
        return;
    ForgetFeedCheck();
}

void TfNewChannel::ForgetFeedCheck()
{
    FeedProbe->Cancel();
    FFound.reset();
    FFoundFor.clear();
    // OK is enabled again, since a cancelled probe no longer ends through FeedCheckEnded here.
    DlgButtons->Button(bkOK)->setEnabled(true);
    EdTitle->setPlaceholderText(TitlePlaceholder());
    ShowFeedState(tr("OK first looks for a channel at the address given (a web site's address will do)."), false);
}
