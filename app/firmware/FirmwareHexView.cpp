#include "FirmwareHexView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <array>

namespace {
// A text edit's wrapping of its plain text.
QTextOption wrapOption()
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}
}

FirmwareHexView::FirmwareHexView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // What a text edit's viewport shows: the base colour behind the text.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    updateScrollBars();
}

void FirmwareHexView::appendText(const QString& text)
{
    if (text.isEmpty())
        return;
    // The last line grows; the lines after it are new.
    const int changed = lineCount() - 1;
    const int base = text_.size();
    text_ += text;
    for (int i = text.indexOf(QLatin1Char('\n')); i >= 0; i = text.indexOf(QLatin1Char('\n'), i + 1))
        lineStarts_.append(base + i + 1);
    lineWidths_.resize(lineStarts_.size());
    measureWidths(changed);
    wrapLines(changed);
    updateScrollBars();
    viewport()->update();
}

int FirmwareHexView::lineHeight() const
{
    return std::max(1, fontMetrics().height());
}

int FirmwareHexView::textWidth() const
{
    return std::max(1, viewport()->width() - 2 * kMargin);
}

int FirmwareHexView::lineEnd(int line) const
{
    // The line feed that ends a line is not part of it.
    return line + 1 < lineCount() ? lineStarts_.at(line + 1) - 1 : text_.size();
}

QString FirmwareHexView::lineText(int line) const
{
    const int start = lineStarts_.at(line);
    return text_.mid(start, lineEnd(line) - start);
}

int FirmwareHexView::wrap(QTextLayout& layout) const
{
    layout.setTextOption(wrapOption());
    layout.beginLayout();
    int rows = 0;
    for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
        row.setLineWidth(textWidth());
        row.setPosition(QPointF(0, rows * rowStep()));
        ++rows;
    }
    layout.endLayout();
    return std::max(1, rows);
}

int FirmwareHexView::rowsOf(int line) const
{
    QTextLayout layout(lineText(line), font());
    return wrap(layout);
}

int FirmwareHexView::rowStep() const
{
    // Within a wrapped line rows follow at the font's line spacing; each line starts
    // a line height below the one before.
    return std::max(1, fontMetrics().lineSpacing());
}

int FirmwareHexView::contentHeight() const
{
    return 2 * kMargin + lineCount() * lineHeight() + extraRowTotal_ * rowStep();
}

void FirmwareHexView::locate(int y, int* line, int* top) const
{
    const int height = lineHeight();
    int extraPixels = 0;
    for (const Wrapped& w : wrapped_) {
        const int wrappedTop = kMargin + w.line * height + extraPixels;
        if (y < wrappedTop)
            break;
        if (y < wrappedTop + height + w.extraRows * rowStep()) {
            *line = w.line;
            *top = wrappedTop;
            return;
        }
        extraPixels += w.extraRows * rowStep();
    }
    *line = std::min(std::max(0, (y - kMargin - extraPixels) / height), lineCount() - 1);
    *top = kMargin + *line * height + extraPixels;
}

int FirmwareHexView::firstVisibleLine() const
{
    int line = 0;
    int top = 0;
    locate(verticalScrollBar()->value(), &line, &top);
    return line;
}

void FirmwareHexView::measureWidths(int from)
{
    // The advance of each character summed: no layout, and no less than the line takes,
    // give or take kerning, which wrapLines allows for.
    const QFontMetricsF metrics(font());
    std::array<qreal, 128> advance;
    for (int c = 0; c < 128; ++c)
        advance[size_t(c)] = metrics.horizontalAdvance(QChar(c));
    const qreal widest = metrics.maxWidth();
    for (int line = from; line < lineCount(); ++line) {
        const int end = lineEnd(line);
        qreal width = 0;
        for (int i = lineStarts_.at(line); i < end; ++i) {
            const ushort c = text_.at(i).unicode();
            width += c < 128 ? advance[c] : widest;
        }
        lineWidths_[line] = width;
    }
}

void FirmwareHexView::wrapLines(int from)
{
    const qreal widest = QFontMetricsF(font()).maxWidth();
    while (!wrapped_.isEmpty() && wrapped_.constLast().line >= from) {
        extraRowTotal_ -= wrapped_.constLast().extraRows;
        wrapped_.removeLast();
    }
    wrapWidth_ = textWidth();
    for (int line = from; line < lineCount(); ++line) {
        if (lineWidths_.at(line) + widest <= wrapWidth_)
            continue;
        const int extra = rowsOf(line) - 1;
        if (extra > 0) {
            wrapped_.append({line, extra});
            extraRowTotal_ += extra;
        }
    }
}

void FirmwareHexView::rewrap(bool fontChanged)
{
    if (fontChanged)
        measureWidths(0);
    wrapLines(0);
    updateScrollBars();
    viewport()->update();
}

void FirmwareHexView::updateScrollBars()
{
    // Scrolled by pixels, as a text edit is: the text's height with its margins.
    const int height = viewport()->height();
    verticalScrollBar()->setPageStep(std::max(1, height));
    verticalScrollBar()->setSingleStep(lineHeight());
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - height));
}

void FirmwareHexView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const int ascent = fontMetrics().ascent();
    const int height = lineHeight();
    const int scrolled = verticalScrollBar()->value();
    int line = 0;
    int top = 0;
    locate(scrolled, &line, &top);
    auto wrapped = std::lower_bound(wrapped_.cbegin(), wrapped_.cend(), line,
                                    [](const Wrapped& w, int l) { return w.line < l; });
    // Lines cut by the edges are drawn too.
    for (top -= scrolled; line < lineCount() && top < viewport()->height(); ++line) {
        if (wrapped != wrapped_.cend() && wrapped->line == line) {
            QTextLayout layout(lineText(line), font());
            wrap(layout);
            layout.draw(&painter, QPointF(kMargin, top));
            top += height + wrapped->extraRows * rowStep();
            ++wrapped;
        } else {
            painter.drawText(kMargin, top + ascent, lineText(line));
            top += height;
        }
    }
}

void FirmwareHexView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (textWidth() != wrapWidth_)
        rewrap(false);
    else
        updateScrollBars();
}

void FirmwareHexView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        rewrap(true);
}

void FirmwareHexView::scrollContentsBy(int, int)
{
    viewport()->update();
}
