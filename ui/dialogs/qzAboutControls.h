#pragma once
// Controls of the about box: a picture taken from the program's resources, the
// powered-by badge, and a scrolling box of credits.

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QScrollArea;
class TqzUrlLabel;

// Shows the picture that GetResourceName names (nothing when the name is empty) at its
// own size. When Transparent is set, the colour of the picture's top-left pixel is left
// out. Descendants call LoadPicture in their constructor.
class TqzCustomLogoImage : public QWidget {
    Q_OBJECT

public:
    explicit TqzCustomLogoImage(QWidget* parent = nullptr);

    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    const QPixmap& Picture() const { return FPicture; }

    QSize sizeHint() const override;

    // Where the program's pictures are kept: ":/zorvane/dialogs/<name>.png".
    static QString ResourcePath(const QString& name);

protected:
    virtual QString GetResourceName() const { return {}; }
    void LoadPicture();
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap FPicture;
    QPixmap FShown; // FPicture, with its top-left colour left out when Transparent
    bool FTransparent = true;
};

// The powered-by badge, drawn as it is.
class TqzPoweredLogo : public TqzCustomLogoImage {
    Q_OBJECT

public:
    explicit TqzPoweredLogo(QWidget* parent = nullptr);

protected:
    QString GetResourceName() const override { return QStringLiteral("PWLOGO"); }
};

// One line of credits: "name","description","shown text","address".
struct TCreditLine {
    QString Name;
    QString Description;
    QString ShownText;
    QString Address;
};
TCreditLine ParseCreditLine(const QString& line);

// A borderless panel with a scroll box of credits: per line a bold " - name", below it
// "(description)", and at the right a link label with the shown text and the address.
class TqzCreditBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int LinePitch = 32;

    explicit TqzCreditBox(QWidget* parent = nullptr);

    const QStringList& Credits() const { return FCredits; }
    // Lays the credits out again.
    void SetCredits(const QStringList& credits);

    // The labels of the current layout: per line the name, the description and the link.
    const std::vector<QLabel*>& CreditLabels() const { return FLabels; }
    QScrollArea* ScrollBox() const { return FScrollBox; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void PlaceLinks();

    QStringList FCredits;
    QScrollArea* FScrollBox = nullptr;
    QWidget* FContent = nullptr;
    std::vector<QLabel*> FLabels;
    std::vector<TqzUrlLabel*> FLinks;
};
