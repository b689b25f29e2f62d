#pragma once
// The firmware dialog's hex view: the hex texts of the images chosen one after another,
// each appended right after the last character already there, shown as a text edit
// shows plain text (its margin, font, colours, pixel scrolling, and lines too long for
// the width wrapped at word boundaries). Only the lines in sight are laid out and drawn:
// a text edit lays out every line of a large image first, which held the GUI for
// seconds per MiB.

#include <QAbstractScrollArea>
#include <QString>
#include <QVector>

class QTextLayout;

class FirmwareHexView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit FirmwareHexView(QWidget* parent);

    // Appends `text` at the end.
    void appendText(const QString& text);
    // All text shown, as one string.
    QString toPlainText() const { return text_; }
    // Lines of the text: one more than it holds line feeds.
    int lineCount() const { return lineStarts_.size(); }
    // Rows on screen: the lines, and the further rows of the wrapped ones.
    int rowCount() const { return lineCount() + extraRowTotal_; }
    // The first line in sight, in part at least.
    int firstVisibleLine() const;

    // Margin around the text, as a text document has by default.
    static constexpr int kMargin = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A line too wide for the view and the rows it takes beyond its first.
    struct Wrapped
    {
        int line;
        int extraRows;
    };

    int lineHeight() const;
    int rowStep() const;
    // The text's height with its margins.
    int contentHeight() const;
    int textWidth() const;
    // Index in text_ just after the line's last character.
    int lineEnd(int line) const;
    QString lineText(int line) const;
    // Lays out a line's text as a text edit wraps it; gives the rows it takes.
    int wrap(QTextLayout& layout) const;
    int rowsOf(int line) const;
    // The line shown at `y` of the text (its margin included) and that line's top.
    void locate(int y, int* line, int* top) const;
    // lineWidths_ of the lines from `from` on.
    void measureWidths(int from);
    // wrapped_ for the lines from `from` on, at the present width. A line whose width
    // bound leaves room is not laid out.
    void wrapLines(int from);
    void rewrap(bool fontChanged);
    void updateScrollBars();

    QString text_;
    // Index in text_ of the first character of each line.
    QVector<int> lineStarts_{0};
    // What each line's characters advance in the present font, summed.
    QVector<qreal> lineWidths_{0};
    // The wrapped lines in order.
    QVector<Wrapped> wrapped_;
    int extraRowTotal_ = 0;
    // Text width the lines were wrapped for.
    int wrapWidth_ = -1;
};
