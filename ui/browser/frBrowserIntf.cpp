#include "ui/browser/frBrowserIntf.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace browser {

QString LoadingCaption()
{
    return QCoreApplication::translate("Browser", "Loading...");
}

QString UntitledCaption()
{
    return QCoreApplication::translate("Browser", "Untitled");
}

namespace {

bool IsControlOrSpace(char32_t c)
{
    return c <= 32;
}

std::u32string TrimControlsAndSpaces(std::u32string text)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsControlOrSpace(text[begin]))
        ++begin;
    std::size_t end = text.size();
    while (end > begin && IsControlOrSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

} // namespace

QString TabCaptionFromTitle(const QString& title)
{
    const QList<uint> ucs4 = title.toUcs4();
    std::u32string text(ucs4.begin(), ucs4.end());
    text = TrimControlsAndSpaces(std::move(text));
    if (text.empty())
        return UntitledCaption();
    if (text.size() > static_cast<std::size_t>(MaxCaptionChars))
        return QString::fromStdU32String(text.substr(0, MaxCaptionChars)) + QStringLiteral("...");
    return QString::fromStdU32String(text);
}

TBrowser::TBrowser(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void TBrowser::RecordCommandState(int command, bool enable)
{
    switch (command) {
    case CSC_NAVIGATEFORWARD:
        canGoForward_ = enable;
        break;
    case CSC_NAVIGATEBACK:
        canGoBack_ = enable;
        break;
    default:
        return;
    }
    emit StateChange(this);
}

void TBrowser::CompleteDocument(const QString& title, const QUrl& url)
{
    if (!tabSheet_)
        return;
    tabSheet_->SetCaption(TabCaptionFromTitle(title));
    emit PageComplete(this, url);
}

} // namespace browser
