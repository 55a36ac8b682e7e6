#pragma once

#include <QLabel>

// The labels of the window's panels.

// A value the window computed, in bold and selectable: "x = 610,5, y =
// 440,3 px", "−7,25°".
QLabel* valueLabel(const char* name);

// A message whose length varies: wrapped at word boundaries, and anywhere in
// a word too long for a line (a path of the data folder), so that it never
// grows wider than its place and nothing of it is cut off at the side.
//
// With a number of lines it keeps the height of that many lines whatever
// its text, so that nothing around it moves when a message comes or goes;
// a text longer than that is cut with "…" and shown whole in the tooltip.
// With none it is as tall as its text needs. text() is always the whole
// text.
class MessageLabel : public QLabel {
    Q_OBJECT
    // The lines kept, whatever the text; 0 for as many as the text needs.
    Q_PROPERTY(int lines READ lines WRITE setLines)

public:
    explicit MessageLabel(QWidget* parent = nullptr);

    int lines() const { return lines_; }
    void setLines(int lines);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return lines_ == 0; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The text's lines at a width, at most `lines_` of them when that is
    // set, the last cut with "…" when more would follow (`cut` then set).
    QStringList laidOut(int width, bool* cut = nullptr) const;
    int heightOf(int lineCount) const;

    int lines_ = 0;
};

// A MessageLabel with an object name.
MessageLabel* messageLabel(const char* name, int lines = 0);
