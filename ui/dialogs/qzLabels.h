#pragma once
// Labels of the about box: one that opens a web or mail address when clicked, and one
// that shows a field of the program's version information.

#include <QLabel>
#include <QString>

#include <cstdint>
#include <functional>

enum TqzUrlType { utMailTo, utGoWeb };

// A blue label with the hand cursor; a click opens its address with the system's handler.
// The caption is plain text, so "&" shows as it is.
class TqzUrlLabel : public QLabel {
    Q_OBJECT

public:
    explicit TqzUrlLabel(QWidget* parent = nullptr);
    TqzUrlLabel(const QString& caption, QWidget* parent = nullptr);

    TqzUrlType UrlType() const { return FUrlType; }
    void SetUrlType(TqzUrlType type) { FUrlType = type; }
    const QString& Url() const { return FUrl; }
    void SetUrl(const QString& url) { FUrl = url; }
    // The subject of a mail address.
    const QString& Data() const { return FData; }
    void SetData(const QString& data) { FData = data; }

    // A handler of its own replaces opening the address.
    void SetOnClick(std::function<void()> handler) { FOnClick = std::move(handler); }

    // What a click opens: the prefix "mailto:" or "http://" unless Url begins with it
    // (a web address beginning with "https://" is kept too), then Url, then for a mail
    // address with Data "?Subject=" and Data.
    QString Target() const;
    // Runs the click handler, or opens Target().
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ShowHover(bool hover);

    TqzUrlType FUrlType = utGoWeb;
    QString FUrl;
    QString FData;
    std::function<void()> FOnClick;
};

enum TqzVersionType { vtBuild, vtProductName, vtCopyright, vtCompanyName, vtDescription };

// The program's version information: the fixed version as two 32-bit halves
// (major.minor and patch.build, 16 bits each) and its strings (empty when absent).
struct TVersionInfo {
    std::uint32_t VersionMS = 0;
    std::uint32_t VersionLS = 0;
    QString ProductName;
    QString LegalCopyright;
    QString CompanyName;
    QString FileDescription;
};

// The version information this build carries (from the project's version).
const TVersionInfo& ProgramVersionInfo();
// "%d.%d.%d.%d" of the four 16-bit parts, most significant first.
QString FormatFixedVersion(std::uint32_t versionMS, std::uint32_t versionLS);
// The value of one field; "[VerInfo]" for a type outside the list.
QString VersionValue(int versionType, const TVersionInfo& info);

// Shows TextPrefix, the chosen field of the version information and TextSuffix.
class TqzVersionLabel : public QLabel {
    Q_OBJECT

public:
    explicit TqzVersionLabel(QWidget* parent = nullptr);

    int VersionType() const { return FVersionType; }
    void SetVersionType(int type);
    const QString& TextPrefix() const { return FTextPrefix; }
    void SetTextPrefix(const QString& prefix);
    const QString& TextSuffix() const { return FTextSuffix; }
    void SetTextSuffix(const QString& suffix);

    // Another source than the program's own information (the label keeps a copy).
    void SetVersionInfo(const TVersionInfo& info);

private:
    void UpdateText();

    int FVersionType = vtBuild;
    QString FTextPrefix;
    QString FTextSuffix;
    TVersionInfo FInfo;
};
