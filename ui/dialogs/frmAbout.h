#pragma once
// The about box: the program's icon and name, a motto, the build version, the libraries
// the program is built with, and a link to the maker's web site.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class TqzCreditBox;
class TqzPoweredLogo;
class TqzUrlLabel;
class TqzVersionLabel;

class TAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* parent = nullptr);

    int ShowModal() { return exec(); }
    // Esc and the close box close with mrCancel.
    void reject() override;

    // One credit line per library this build uses, with the version found at run time.
    static QStringList ProgramCredits();
    // The versions of the libraries as they run ("6.4.2", "2.9.14", "7.88.1").
    static QString QtVersion();
    static QString LibXml2Version();
    static QString LibCurlVersion();

    static QString Motto();

    QLabel* AppIcon = nullptr;
    QLabel* TitleLabel = nullptr;
    QLabel* MottoLabel = nullptr;
    TqzPoweredLogo* PoweredLogo = nullptr;
    TqzVersionLabel* VersionLabel = nullptr;
    TqzCreditBox* CreditBox = nullptr;
    TqzUrlLabel* SiteLabel = nullptr;
    QPushButton* OkButton = nullptr;

private:
    QWidget* CreateTopBand();
    QWidget* CreateCredits();
    QWidget* CreateBottomBand();
};
