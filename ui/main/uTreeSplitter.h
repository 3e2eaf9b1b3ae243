#pragma once
// The splitter between the tree panel (left) and the browser area (right), with a button
// on its handle that collapses the tree panel and brings it back. It remembers the width
// the tree panel is stored with: the width it was built with, replaced when a drag of the
// handle ends with the panel open, and by the panel's width just before the button
// collapsed it.

#include <QSplitter>
#include <QSplitterHandle>

class QToolButton;

class TTreeSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit TTreeSplitter(QWidget* parent = nullptr);

    // Call once both panels are added: the panel's width as built.
    void SetInitialPanelWidth(int width);
    // Gives the tree panel this width (a stored placement); the remembered width stays.
    void SetPanelWidth(int width);
    int PanelWidth() const;
    int RememberedWidth() const { return FRememberedWidth; }

    bool IsCollapsed() const { return PanelWidth() <= 1; }
    // What the handle's button does: collapse an open panel, reopen a collapsed one.
    void ToggleCollapsed();
    QToolButton* CollapseButton() const;

    static constexpr int HandleWidth = 9;

protected:
    QSplitterHandle* createHandle() override;
    void showEvent(QShowEvent* event) override;

private:
    friend class TTreeSplitterHandle;
    void DragEnded();

    void applyPanelWidth(int width);

    int FRememberedWidth = 0;
    int FPendingWidth = -1; // given before the splitter was first laid out
};

class TTreeSplitterHandle : public QSplitterHandle {
    Q_OBJECT
public:
    TTreeSplitterHandle(Qt::Orientation orientation, TTreeSplitter* parent);
    QToolButton* Button() const { return FButton; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateArrow();

    TTreeSplitter* FSplitter;
    QToolButton* FButton;
    bool FDragged = false;
};
