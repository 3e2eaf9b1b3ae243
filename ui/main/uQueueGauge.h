#pragma once
// The download indicator of the status bar: while enabled a block slides back and forth
// across the panel; while disabled the panel stays empty. It also keeps a queue text,
// which the sliding style does not display.

#include <QString>
#include <QTimer>
#include <QWidget>

class TQueueGauge : public QWidget {
    Q_OBJECT
public:
    explicit TQueueGauge(QWidget* parent = nullptr);

    void SetQueueText(const QString& text) { FQueueText = text; }
    QString QueueText() const { return FQueueText; }

    // Whether the block is moving (the panel is enabled and shown).
    bool IsAnimating() const { return FTimer.isActive(); }
    // Left edge of the block within the panel, in pixels.
    int BlockPosition() const { return FPosition; }

    QSize sizeHint() const override { return {100, 16}; }

    // Ten frames a second: the block still reads as sliding, and on a display without a
    // graphics processor every frame recomposes the whole window (the page's view makes the
    // window a composed one), which at 33 frames a second took a third of a core while
    // channels downloaded.
    static constexpr int StepMs = 100;
    static constexpr int Speed = 10; // steps for one crossing of the panel, in tenths of a second

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void step();
    void updateAnimation();
    int blockWidth() const;

    QTimer FTimer;
    QString FQueueText;
    int FPosition = 0;
    int FDirection = 1;
};
