#include "ui/main/uImageLists.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <functional>

namespace {

// Every picture is drawn on a grid of DesignUnits x DesignUnits and scaled to its size.
constexpr qreal ToolUnits = 32.0;
constexpr qreal TreeUnits = 16.0;

const QColor Outline(0x30, 0x30, 0x30);

QPen outlinePen(const QColor& color, qreal width)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QPixmap paintPicture(int size, qreal units, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / units, size / units);
    draw(painter);
    painter.end();
    return QPixmap::fromImage(image);
}

// The greyed form of a picture: grey levels lifted towards the background, half opaque.
QPixmap disabledForm(const QPixmap& picture)
{
    QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            const int grey = 96 + qGray(pixel) * 120 / 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(pixel) * 3 / 4);
        }
    }
    return QPixmap::fromImage(image);
}

// An icon drawn afresh at every size asked for, so that it is sharp at any scale of the
// screen (a toolbar of 24-pixel icons on a screen scaled by 2 gets 48-pixel pictures).
class TDrawnIconEngine : public QIconEngine {
public:
    using TPaint = std::function<QPixmap(int size, bool disabled)>;
    explicit TDrawnIconEngine(TPaint paint) : FPaint(std::move(paint)) {}

    QIconEngine* clone() const override { return new TDrawnIconEngine(FPaint); }
    QString key() const override { return QStringLiteral("TDrawnIconEngine"); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return side > 0 ? FPaint(side, mode == QIcon::Disabled) : QPixmap();
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const int side = std::min(rect.width(), rect.height());
        QPixmap picture = pixmap(QSize(side, side) * scale, mode, state);
        picture.setDevicePixelRatio(scale);
        painter->drawPixmap(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, picture);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }

private:
    TPaint FPaint;
};

// ---- pieces of the pictures (32-unit grid) ----

// A sheet of paper with a folded corner and lines of text.
void drawPage(QPainter& p, const QRectF& r)
{
    const qreal fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(outlinePen(QColor(0x50, 0x58, 0x68), 1.5));
    QLinearGradient paper(r.topLeft(), r.bottomRight());
    paper.setColorAt(0, Qt::white);
    paper.setColorAt(1, QColor(0xe4, 0xea, 0xf2));
    p.setBrush(paper);
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(QColor(0xc8, 0xd2, 0xe0));
    p.drawPath(corner);
    p.setPen(outlinePen(QColor(0x5a, 0x7c, 0xb4), 2.0));
    for (qreal y = r.top() + fold + 3; y < r.bottom() - 2; y += 4.5)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

// A round badge with a white symbol drawn by symbol().
void drawBadge(QPainter& p, const QPointF& center, qreal radius, const QColor& color,
               const std::function<void(QPainter&)>& symbol)
{
    QRadialGradient fill(center - QPointF(radius / 3, radius / 3), radius * 1.4);
    fill.setColorAt(0, color.lighter(150));
    fill.setColorAt(1, color);
    p.setPen(outlinePen(color.darker(170), 1.5));
    p.setBrush(fill);
    p.drawEllipse(center, radius, radius);
    p.setPen(outlinePen(Qt::white, radius / 2.6));
    p.setBrush(Qt::NoBrush);
    symbol(p);
}

// A thick arrow pointing right, its tip at (tipX, midY).
QPolygonF rightArrow(qreal leftX, qreal tipX, qreal midY, qreal halfHeight, qreal shaftHalf)
{
    const qreal headStart = tipX - halfHeight * 1.1;
    return QPolygonF({{leftX, midY - shaftHalf}, {headStart, midY - shaftHalf},
                      {headStart, midY - halfHeight}, {tipX, midY},
                      {headStart, midY + halfHeight}, {headStart, midY + shaftHalf},
                      {leftX, midY + shaftHalf}});
}

void drawNavigationArrow(QPainter& p, bool pointsRight)
{
    p.save();
    if (!pointsRight) {
        p.translate(32, 0);
        p.scale(-1, 1);
    }
    QLinearGradient fill(0, 6, 0, 26);
    fill.setColorAt(0, QColor(0x7c, 0xd8, 0x5c));
    fill.setColorAt(1, QColor(0x1e, 0x8c, 0x1e));
    p.setPen(outlinePen(QColor(0x11, 0x5c, 0x11), 1.5));
    p.setBrush(fill);
    p.drawPolygon(rightArrow(3, 29, 16, 12, 5.5));
    p.restore();
}

// A circular arrow around center, running clockwise from startDeg over spanDeg degrees.
void drawCircularArrow(QPainter& p, const QPointF& center, qreal radius, qreal startDeg,
                       qreal spanDeg, const QColor& color, qreal width)
{
    const QRectF circle(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(circle, qRound(-startDeg * 16), qRound(-spanDeg * 16));
    // Arrow head at the end of the arc, pointing along the clockwise direction.
    const qreal end = qDegreesToRadians(startDeg + spanDeg);
    const QPointF tip(center.x() + radius * qCos(end), center.y() + radius * qSin(end));
    const QPointF along(-qSin(end), qCos(end));
    const QPointF outward(qCos(end), qSin(end));
    const qreal head = width * 1.35;
    p.setPen(outlinePen(color.darker(140), 1.0));
    p.setBrush(color);
    p.drawPolygon(QPolygonF({tip + along * head * 1.3, tip + outward * head, tip - outward * head}));
}

void drawRowPanel(QPainter& p, const QRectF& r, const QColor& face)
{
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRect(r);
    p.setPen(QPen(Qt::white, 1.2));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.2));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(outlinePen(QColor(0x2a, 0x50, 0xa0), 2.0));
    p.drawLine(QPointF(r.left() + 7, r.top() + r.height() / 2), QPointF(r.right() - 3, r.top() + r.height() / 2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2c, 0xb0, 0x2c));
    p.drawEllipse(QPointF(r.left() + 3.8, r.top() + r.height() / 2), 1.9, 1.9);
}

void drawVerticalArrow(QPainter& p, qreal x, qreal top, qreal bottom, bool down, const QColor& color)
{
    p.save();
    p.translate(x, (top + bottom) / 2);
    p.rotate(down ? 90 : -90);
    const qreal half = (bottom - top) / 2;
    p.setPen(outlinePen(color.darker(160), 1.2));
    p.setBrush(color);
    p.drawPolygon(rightArrow(-half, half, 0, 5.5, 2.4));
    p.restore();
}

// ---- the toolbar pictures ----

void drawDeleteChannel(QPainter& p)
{
    drawPage(p, QRectF(3, 2, 19, 25));
    drawBadge(p, QPointF(22, 22), 8.5, QColor(0xd0, 0x20, 0x20), [](QPainter& q) {
        q.drawLine(QPointF(18.8, 18.8), QPointF(25.2, 25.2));
        q.drawLine(QPointF(25.2, 18.8), QPointF(18.8, 25.2));
    });
}

void drawEditChannel(QPainter& p)
{
    drawPage(p, QRectF(3, 2, 19, 25));
    p.save();
    p.translate(20, 19);
    p.rotate(-45);
    // The pencil lies along the x axis, its point to the left.
    p.setPen(outlinePen(QColor(0x70, 0x50, 0x10), 1.2));
    p.setBrush(QColor(0xf2, 0xc0, 0x30));
    p.drawRect(QRectF(-5, -3.2, 15, 6.4));
    p.setBrush(QColor(0xe8, 0x90, 0x90));
    p.drawRect(QRectF(10, -3.2, 3.5, 6.4));
    p.setBrush(QColor(0xf0, 0xd8, 0xb0));
    p.drawPolygon(QPolygonF({{-5, -3.2}, {-11, 0}, {-5, 3.2}}));
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawPolygon(QPolygonF({{-9, -1.1}, {-11, 0}, {-9, 1.1}}));
    p.restore();
}

void drawAddChannel(QPainter& p)
{
    drawPage(p, QRectF(3, 2, 19, 25));
    drawBadge(p, QPointF(22, 22), 8.5, QColor(0x22, 0xa0, 0x22), [](QPainter& q) {
        q.drawLine(QPointF(22, 17.5), QPointF(22, 26.5));
        q.drawLine(QPointF(17.5, 22), QPointF(26.5, 22));
    });
}

void drawExpand(QPainter& p)
{
    drawRowPanel(p, QRectF(2, 2, 21, 8), QColor(0xd8, 0xd8, 0xd0));
    p.setPen(outlinePen(QColor(0x40, 0x40, 0x40), 2.0));
    for (qreal y : {15.0, 21.0, 27.0}) {
        p.setBrush(QColor(0xe0, 0x20, 0x20));
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({{5, y - 2.5}, {9.5, y}, {5, y + 2.5}}));
        p.setPen(outlinePen(QColor(0x40, 0x40, 0x40), 2.0));
        p.drawLine(QPointF(12, y), QPointF(21, y));
    }
    drawVerticalArrow(p, 27, 7, 29, true, QColor(0x30, 0x70, 0xe0));
}

void drawCollapse(QPainter& p)
{
    for (qreal top : {2.0, 12.0, 22.0})
        drawRowPanel(p, QRectF(2, top, 21, 8), QColor(0xd8, 0xd8, 0xd0));
    drawVerticalArrow(p, 27, 3, 25, false, QColor(0x30, 0x70, 0xe0));
}

void drawRefreshAll(QPainter& p)
{
    const QColor green(0x22, 0xa8, 0x22);
    drawCircularArrow(p, QPointF(16, 16), 10.5, 200, 140, green, 4.2);
    drawCircularArrow(p, QPointF(16, 16), 10.5, 20, 140, green, 4.2);
}

void drawAbout(QPainter& p)
{
    drawBadge(p, QPointF(16, 16), 13.5, QColor(0x24, 0x5c, 0xd0), [](QPainter& q) {
        q.setPen(Qt::NoPen);
        q.setBrush(Qt::white);
        q.drawEllipse(QPointF(16, 9), 2.4, 2.4);
        q.drawRoundedRect(QRectF(13.8, 13, 4.4, 12), 1.2, 1.2);
    });
}

void drawSetup(QPainter& p)
{
    QPainterPath gear;
    const QPointF c(16, 16);
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        const qreal angle = 2 * M_PI * i / (teeth * 4);
        const qreal radius = (i % 4 == 0 || i % 4 == 1) ? 14 : 10.5;
        const QPointF point(c.x() + radius * qCos(angle), c.y() + radius * qSin(angle));
        if (i == 0)
            gear.moveTo(point);
        else
            gear.lineTo(point);
    }
    gear.closeSubpath();
    gear.addEllipse(c, 4.5, 4.5);
    gear.setFillRule(Qt::OddEvenFill);
    QRadialGradient metal(QPointF(12, 11), 18);
    metal.setColorAt(0, QColor(0xe8, 0xe8, 0xe8));
    metal.setColorAt(1, QColor(0x78, 0x80, 0x88));
    p.setPen(outlinePen(QColor(0x38, 0x40, 0x48), 1.4));
    p.setBrush(metal);
    p.drawPath(gear);
}

void drawStop(QPainter& p)
{
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        const qreal angle = M_PI / 8 + i * M_PI / 4;
        octagon << QPointF(16 + 14 * qCos(angle), 16 + 14 * qSin(angle));
    }
    QRadialGradient fill(QPointF(12, 11), 20);
    fill.setColorAt(0, QColor(0xff, 0x70, 0x60));
    fill.setColorAt(1, QColor(0xc0, 0x10, 0x10));
    p.setPen(outlinePen(QColor(0x70, 0x08, 0x08), 1.5));
    p.setBrush(fill);
    p.drawPolygon(octagon);
    p.setPen(outlinePen(Qt::white, 4.0));
    p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
    p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
}

void drawReloadPage(QPainter& p)
{
    drawPage(p, QRectF(2, 2, 20, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(21, 20), 10, 10);
    drawCircularArrow(p, QPointF(21, 20), 7.2, 120, 270, QColor(0x24, 0x6c, 0xe0), 3.6);
}

void drawHome(QPainter& p)
{
    p.setPen(outlinePen(QColor(0x60, 0x48, 0x30), 1.4));
    p.setBrush(QColor(0xf4, 0xe8, 0xc8));
    p.drawRect(QRectF(7, 15, 18, 14));
    p.setBrush(QColor(0x8c, 0x5a, 0x2c));
    p.drawRect(QRectF(13.5, 20, 5, 9));
    p.setBrush(QColor(0x9c, 0xc8, 0xf0));
    p.drawRect(QRectF(20, 18, 3.5, 3.5));
    p.setPen(outlinePen(QColor(0x80, 0x10, 0x10), 1.4));
    p.setBrush(QColor(0xd8, 0x30, 0x24));
    p.drawPolygon(QPolygonF({{16, 3}, {30, 16}, {26.5, 16}, {16, 6.8}, {5.5, 16}, {2, 16}}));
    p.drawRect(QRectF(22, 5, 3.2, 6));
}

void drawImport(QPainter& p)
{
    const QPointF c(14, 14);
    QRadialGradient sea(QPointF(10, 9), 16);
    sea.setColorAt(0, QColor(0x9c, 0xd4, 0xff));
    sea.setColorAt(1, QColor(0x1c, 0x64, 0xc0));
    p.setPen(outlinePen(QColor(0x10, 0x40, 0x80), 1.4));
    p.setBrush(sea);
    p.drawEllipse(c, 12, 12);
    p.setBrush(Qt::NoBrush);
    p.setPen(outlinePen(QColor(0xe8, 0xf4, 0xff), 1.2));
    p.drawEllipse(c, 5, 12);
    p.drawLine(QPointF(2, 14), QPointF(26, 14));
    p.drawLine(QPointF(4.5, 8), QPointF(23.5, 8));
    p.drawLine(QPointF(4.5, 20), QPointF(23.5, 20));
    drawVerticalArrow(p, 24, 14, 31, true, QColor(0x2a, 0xb0, 0x2a));
}

// A funnel over a magnifying glass: the tree's filter and search.
void drawFilter(QPainter& p)
{
    p.setPen(outlinePen(QColor(0x40, 0x40, 0x60), 1.4));
    p.setBrush(QColor(0xf0, 0xc8, 0x40));
    p.drawPolygon(QPolygonF({{3, 4}, {27, 4}, {18, 15}, {18, 24}, {12, 28}, {12, 15}}));
    p.setPen(outlinePen(QColor(0x20, 0x20, 0x20), 3.2));
    p.drawLine(QPointF(25, 25), QPointF(30, 30));
    p.setPen(outlinePen(QColor(0x20, 0x20, 0x20), 1.6));
    p.setBrush(QColor(0xc8, 0xe4, 0xff));
    p.drawEllipse(QPointF(21, 21), 6, 6);
}

// A blue disc with a white question mark.
void drawHelp(QPainter& p)
{
    QRadialGradient fill(QPointF(12, 10), 20);
    fill.setColorAt(0, QColor(0x80, 0xb8, 0xff));
    fill.setColorAt(1, QColor(0x18, 0x50, 0xb0));
    p.setPen(outlinePen(QColor(0x10, 0x30, 0x70), 1.4));
    p.setBrush(fill);
    p.drawEllipse(QPointF(16, 16), 14, 14);
    p.setPen(outlinePen(Qt::white, 3.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath mark;
    mark.moveTo(11, 12);
    mark.cubicTo(11, 6.5, 21, 6.5, 21, 12);
    mark.cubicTo(21, 16, 16, 16, 16, 20);
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 25), 2.2, 2.2);
}

using TDrawFunction = void (*)(QPainter&);

TDrawFunction toolDrawFunction(TToolImage image)
{
    switch (image) {
    case TToolImage::DeleteChannel: return drawDeleteChannel;
    case TToolImage::EditChannel: return drawEditChannel;
    case TToolImage::AddChannel: return drawAddChannel;
    case TToolImage::Expand: return drawExpand;
    case TToolImage::Collapse: return drawCollapse;
    case TToolImage::RefreshAll: return drawRefreshAll;
    case TToolImage::About: return drawAbout;
    case TToolImage::Setup: return drawSetup;
    case TToolImage::Back: return [](QPainter& p) { drawNavigationArrow(p, false); };
    case TToolImage::Forward: return [](QPainter& p) { drawNavigationArrow(p, true); };
    case TToolImage::Stop: return drawStop;
    case TToolImage::ReloadPage: return drawReloadPage;
    case TToolImage::Home: return drawHome;
    case TToolImage::Import: return drawImport;
    case TToolImage::Filter: return drawFilter;
    case TToolImage::Help: return drawHelp;
    }
    return drawAbout;
}

// ---- the count on the program's icon ----

QString countText(int count)
{
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

// A red badge with the count in white, over the picture's lower right corner; at least
// half the picture high, so that it stays legible at 16 pixels.
void drawCountBadge(QPixmap& picture, int count)
{
    const int side = picture.width();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font;
    font.setBold(true);
    font.setPixelSize(std::max(7, side * 9 / 20));
    p.setFont(font);
    const QString text = countText(count);
    const int height = std::max(8, side * 11 / 20);
    const int width = std::min(side, std::max(height, p.fontMetrics().horizontalAdvance(text) + height / 2));
    const QRectF badge(side - width, side - height, width, height);
    p.setPen(QPen(Qt::white, std::max(1.0, side / 32.0)));
    p.setBrush(QColor(0xd8, 0x1e, 0x16));
    p.drawRoundedRect(badge.adjusted(0.5, 0.5, -0.5, -0.5), height / 2.0, height / 2.0);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, text);
}

// ---- the tree pictures (16-unit grid) ----

void drawLamp(QPainter& p, const QColor& light, const QColor& glass, const QColor& rim)
{
    QRadialGradient fill(QPointF(6.3, 4.6), 7.5);
    fill.setColorAt(0, light);
    fill.setColorAt(0.35, glass);
    fill.setColorAt(1, glass.darker(160));
    p.setPen(QPen(rim, 1.0));
    p.setBrush(fill);
    p.drawEllipse(QPointF(8, 6.5), 5.5, 5.5);
    // The screw base.
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.0));
    p.setBrush(QColor(0xb4, 0xb4, 0xb4));
    p.drawRect(QRectF(5.5, 11.5, 5, 3.5));
    p.drawLine(QPointF(5.5, 13.25), QPointF(10.5, 13.25));
}

void drawMark(QPainter& p, const QColor& fill, const QColor& rim)
{
    // The arrow keeps within the top 12 pixels, the height of the smallest article row.
    p.setPen(QPen(rim, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(fill);
    p.drawPolygon(QPolygonF({{1.5, 4.5}, {7.5, 4.5}, {7.5, 1.5}, {12.5, 6.5},
                             {7.5, 11.5}, {7.5, 8.5}, {1.5, 8.5}}));
}

} // namespace

QPixmap TImageLists::TreeImage(TTreeImage image, int size, qreal scale)
{
    QPixmap picture = paintPicture(qRound(size * scale), TreeUnits, [image](QPainter& p) {
        switch (image) {
        case TTreeImage::PendingLamp:
            drawLamp(p, QColor(0x9a, 0x9a, 0x9a), QColor(0x48, 0x48, 0x48), QColor(0x18, 0x18, 0x18));
            break;
        case TTreeImage::FreshLamp:
            drawLamp(p, QColor(0xf0, 0xff, 0xd0), QColor(0x30, 0xd0, 0x30), QColor(0x0c, 0x58, 0x0c));
            break;
        case TTreeImage::NewMark:
            drawMark(p, QColor(0xe8, 0x14, 0x14), QColor(0x80, 0x00, 0x00));
            break;
        case TTreeImage::UnreadMark:
            drawMark(p, Qt::white, QColor(0x50, 0x50, 0x50));
            break;
        case TTreeImage::FailedLamp:
            drawLamp(p, QColor(0xff, 0xe4, 0xd8), QColor(0xe0, 0x26, 0x1c), QColor(0x6c, 0x08, 0x06));
            break;
        }
    });
    picture.setDevicePixelRatio(scale);
    return picture;
}

QPixmap TImageLists::ToolImage(TToolImage image, int size, bool disabled)
{
    const QPixmap picture = paintPicture(size, ToolUnits, toolDrawFunction(image));
    return disabled ? disabledForm(picture) : picture;
}

QIcon TImageLists::ToolIcon(TToolImage image)
{
    return QIcon(new TDrawnIconEngine([image](int size, bool disabled) { return ToolImage(image, size, disabled); }));
}

QPixmap TImageLists::AppImage(int size, int count)
{
    QPixmap picture = paintPicture(size, ToolUnits, [](QPainter& p) {
        drawPage(p, QRectF(3, 2, 21, 27));
        p.save();
        p.translate(12, 10);
        p.scale(1.25, 1.25);
        drawLamp(p, QColor(0xf0, 0xff, 0xd0), QColor(0x30, 0xd0, 0x30), QColor(0x0c, 0x58, 0x0c));
        p.restore();
    });
    if (count > 0)
        drawCountBadge(picture, count);
    return picture;
}

QIcon TImageLists::AppIcon(int count)
{
    return QIcon(new TDrawnIconEngine([count](int size, bool) { return AppImage(size, count); }));
}
