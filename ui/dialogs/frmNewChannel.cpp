#include "ui/dialogs/frmNewChannel.h"

#include "store/tpChannel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <iterator>

TfNewChannel::TfNewChannel(QWidget* parent)
    : TfDialog(parent)
{
    setWindowTitle(QStringLiteral("Nový kanál"));

    EdChannelName = new QLineEdit(Client);
    EdChannelName->setMinimumWidth(432);
    auto* addressLabel = new QLabel(QStringLiteral("Adresa RSS kanálu"), Client);
    addressLabel->setBuddy(EdChannelName);
    EdTitle = new QLineEdit(Client);
    EdTitle->setPlaceholderText(QStringLiteral("podle kanálu"));
    auto* titleLabel = new QLabel(QStringLiteral("Název kanálu"), Client);
    titleLabel->setBuddy(EdTitle);

    TrackBar = new QSlider(Qt::Horizontal, Client);
    TrackBar->setRange(0, static_cast<int>(std::size(AutoLoadLabels)) - 1);
    TrackBar->setPageStep(1);
    TrackBar->setTickPosition(QSlider::TicksBelow);
    TrackBar->setTickInterval(1);
    TrackBar->setFixedWidth(150);
    TrackLabel = new QLabel(IntervalName(0), Client);
    auto* intervalLabel = new QLabel(QStringLiteral("Interval pro automatickou aktualizaci"), Client);
    connect(TrackBar, &QSlider::valueChanged, this, &TfNewChannel::TrackBarChange);

    auto* grid = new QGridLayout(Client);
    grid->setContentsMargins(4, 8, 4, 8);
    grid->setVerticalSpacing(2);
    grid->addWidget(addressLabel, 0, 0, 1, 2);
    grid->addWidget(EdChannelName, 1, 0, 1, 2);
    grid->setRowMinimumHeight(2, 12);
    grid->addWidget(titleLabel, 3, 0, 1, 2);
    grid->addWidget(EdTitle, 4, 0, 1, 2);
    grid->setRowMinimumHeight(5, 12);
    grid->addWidget(intervalLabel, 6, 0, 1, 2);
    grid->addWidget(TrackBar, 7, 0);
    grid->addWidget(TrackLabel, 7, 1);
    grid->setColumnStretch(1, 1);

    setTabOrder(EdChannelName, EdTitle);
    setTabOrder(EdTitle, TrackBar);
}

QString TfNewChannel::IntervalName(int position)
{
    if (position < 0 || position >= static_cast<int>(std::size(AutoLoadLabels)))
        return {};
    return QString::fromUtf8(AutoLoadLabels[position]);
}

void TfNewChannel::TrackBarChange(int position)
{
    // Position 0 is "no interval of its own": with a default interval, that one applies.
    if (position == 0 && FDefaultInterval > 0)
        TrackLabel->setText(QStringLiteral("Výchozí (%1)").arg(IntervalName(FDefaultInterval)));
    else
        TrackLabel->setText(IntervalName(position));
}

void TfNewChannel::SetDefaultInterval(int code)
{
    FDefaultInterval = code;
    TrackBarChange(TrackBar->value());
}

void TfNewChannel::Prepare(const QString& address, int autoLoad, const QString& title)
{
    EdTitle->setText(title);
    EdChannelName->setText(address);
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
