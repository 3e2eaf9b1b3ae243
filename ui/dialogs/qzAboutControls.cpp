/*
 * Widgets for an about box. A logo widget loads a PNG from the resource path its subclass names,
 * can mask out the colour of its top-left pixel, and paints at the picture's own size. The credit
 * box parses each line of four quoted, comma-separated fields into a bold name, a bracketed
 * description and a link, placed at fixed offsets on a content widget inside a scroll area. A
 * filter on the viewport keeps that content as wide as the viewport and the links pinned to its
 * right edge.
 */
#include "ui/dialogs/qzAboutControls.h"

#include "ui/dialogs/qzLabels.h"

#include <QBitmap>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------
// Pictures

TqzCustomLogoImage::TqzCustomLogoImage(QWidget* parent)
    : QWidget(parent)
{
    // A virtual call from a base constructor reaches only this class's GetResourceName, which
    // returns an empty name, so the picture starts empty at 0×0; that is why TqzPoweredLogo calls
    // LoadPicture again.
    LoadPicture();
}

QString TqzCustomLogoImage::ResourcePath(const QString& name)
{
    return QStringLiteral(":/zorvane/dialogs/") + name + QStringLiteral(".png");
}

void TqzCustomLogoImage::LoadPicture()
{
    const QString name = GetResourceName();
    // An empty name gives a null pixmap, as does a resource that fails to load, and either way the
    // widget is fixed at 0×0.
    FPicture = name.isEmpty() ? QPixmap() : QPixmap(ResourcePath(name));
    // The mask depends on the picture, so it is rebuilt from the current Transparent setting after
    // every load.
    SetTransparent(FTransparent);
    setFixedSize(FPicture.isNull() ? QSize(0, 0) : FPicture.deviceIndependentSize().toSize());
}

void TqzCustomLogoImage::SetTransparent(bool transparent)
{
    FTransparent = transparent;
    FShown = FPicture;
    if (FTransparent && !FPicture.isNull()) {
        const QColor corner = FPicture.toImage().pixelColor(0, 0);
        // MaskInColor makes every pixel of the corner colour transparent, not only those along the
        // border.
        FShown.setMask(FPicture.createMaskFromColor(corner, Qt::MaskInColor));
    }
    update();
}

QSize TqzCustomLogoImage::sizeHint() const
{
    return FPicture.isNull() ? QSize(0, 0) : FPicture.deviceIndependentSize().toSize();
}

void TqzCustomLogoImage::paintEvent(QPaintEvent*)
{
    if (FShown.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, FShown);
}

TqzPoweredLogo::TqzPoweredLogo(QWidget* parent)
    : TqzCustomLogoImage(parent)
{
    // Switched off before loading, so LoadPicture builds no mask for the badge.
    SetTransparent(false);
    LoadPicture();
}

// ---------------------------------------------------------------------------------------
// Credits

namespace {

// The text from `from` up to the next double quote (or the end); `from` moves past it.
QString takeQuoted(const QString& line, qsizetype& from)
{
    qsizetype end = line.indexOf(u'"', from);
    if (end < 0)
        end = line.size();
    const QString field = line.mid(from, end - from);
    from = end;
    return field;
}

constexpr int NameTop = 3;
constexpr int DescriptionTop = 15;
constexpr int NameLeft = 3;
constexpr int DescriptionLeft = 15;
constexpr int LinkRightGap = 10;

} // namespace

TCreditLine ParseCreditLine(const QString& line)
{
    TCreditLine credit;
    // Each jump of 3 skips a closing quote, comma and opening quote: for "A","B","C","D" the name
    // ends at index 2 and the description starts at 5. A field without a closing quote runs to the
    // end of the line.
    qsizetype at = 1; // past the opening quote
    credit.Name = takeQuoted(line, at);
    at += 3;          // past ","
    credit.Description = takeQuoted(line, at);
    at += 3;
    credit.ShownText = takeQuoted(line, at);
    at += 3;
    credit.Address = takeQuoted(line, at);
    return credit;
}

TqzCreditBox::TqzCreditBox(QWidget* parent)
    : QWidget(parent)
{
    FScrollBox = new QScrollArea(this);
    FScrollBox->setFrameShape(QFrame::NoFrame);
    FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FScrollBox->setWidgetResizable(false);
    FContent = new QWidget;
    FScrollBox->setWidget(FContent);
    FScrollBox->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FScrollBox);
}

void TqzCreditBox::SetCredits(const QStringList& credits)
{
    FCredits = credits;
    Layout();
}

void TqzCreditBox::Layout()
{
    // Rebuilding deletes the previous labels, so pointers taken from CreditLabels become invalid.
    for (QLabel* label : FLabels)
        delete label;
    FLabels.clear();
    FLinks.clear();
    // The vertical bar stays off while the lines are placed and goes back to as-needed only once
    // the content has its final height.
    FScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    int bottom = 0;
    for (int i = 0; i < FCredits.size(); ++i) {
        const TCreditLine credit = ParseCreditLine(FCredits[i]);
        const int top = LinePitch * i;

        auto* name = new QLabel(QStringLiteral(" - ") + credit.Name, FContent);
        name->setTextFormat(Qt::PlainText);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        name->adjustSize();
        name->move(NameLeft, top + NameTop);

        auto* description = new QLabel(u'(' + credit.Description + u')', FContent);
        description->setTextFormat(Qt::PlainText);
        description->setAttribute(Qt::WA_TranslucentBackground);
        description->adjustSize();
        description->move(DescriptionLeft, top + DescriptionTop);

        auto* link = new TqzUrlLabel(credit.ShownText, FContent);
        link->SetUrl(credit.Address);
        link->setAlignment(Qt::AlignRight | Qt::AlignTop);
        link->adjustSize();
        // Placed at x 0 only for now; PlaceLinks right-aligns it once the content width is set.
        link->move(0, top + NameTop);

        for (QLabel* label : {static_cast<QLabel*>(name), description, static_cast<QLabel*>(link)}) {
            FLabels.push_back(label);
            label->show();
        }
        FLinks.push_back(link);
        // Only the last line's value remains; the resize below adds 1 because bottom() is
        // inclusive. With no credits the content is 1 pixel tall.
        bottom = description->geometry().bottom() + NameTop;
    }
    FContent->resize(FScrollBox->viewport()->width(), bottom + 1);
    PlaceLinks();
    FScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

// Each link ends 10 pixels inside the scroll box's right edge.
void TqzCreditBox::PlaceLinks()
{
    const int right = FScrollBox->viewport()->width() - LinkRightGap;
    for (TqzUrlLabel* link : FLinks)
        link->move(right - link->width(), link->y());
}

bool TqzCreditBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FScrollBox->viewport() && event->type() == QEvent::Resize) {
        // Keeps the content as wide as the viewport while its height stays that of the layout.
        FContent->resize(FScrollBox->viewport()->width(), FContent->height());
        PlaceLinks();
    }
    return QWidget::eventFilter(watched, event);
}
