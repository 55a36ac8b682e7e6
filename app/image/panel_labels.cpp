/*
 * Builds two kinds of panel label. valueLabel gives a bold label whose text can be selected.
 * MessageLabel wraps, cuts and draws its own text. Its one layout routine, laidOut, is shared by
 * three callers: heightForWidth uses it for sizing, paintEvent for drawing and event for deciding
 * on a tooltip. Because all three use the same inner width, the lines that are measured are the
 * lines that are painted. The line count lines_ chooses between a fixed height, with a Fixed
 * vertical policy, and height-for-width.
 */
#include "image/panel_labels.h"

#include "view/named_widget.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>

#include <algorithm>

namespace {

// The width a message asks for: a panel sets the real one.
constexpr int hintedCharacters = 30;
// The narrowest a message allows, so that a layout can squeeze it almost to nothing while wrapping
// it.
constexpr int leastCharacters = 4;

} // namespace

QLabel* valueLabel(const char* name)
{
    auto* label = named(new QLabel, name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

MessageLabel::MessageLabel(QWidget* parent)
    : QLabel(parent)
{
    // Starting with 0 lines sets the height-for-width policy from the start.
    setLines(0);
}

void MessageLabel::setLines(int lines)
{
    // A negative count is treated as 0. A fixed count makes the height Fixed so layouts never
    // stretch it; only a count of 0 asks for height-for-width. updateGeometry then makes the
    // layout ask again.
    lines_ = std::max(0, lines);
    QSizePolicy policy(QSizePolicy::Preferred, lines_ > 0 ? QSizePolicy::Fixed : QSizePolicy::Preferred);
    policy.setHeightForWidth(lines_ == 0);
    setSizePolicy(policy);
    updateGeometry();
}

MessageLabel* messageLabel(const char* name, int lines)
{
    auto* label = named(new MessageLabel, name);
    label->setLines(lines);
    return label;
}

QStringList MessageLabel::laidOut(int width, bool* cut) const
{
    if (cut)
        *cut = false;
    QString shown = text();
    // Line separators break lines within one paragraph of QTextLayout; they are removed from each
    // line below, since lines are drawn single-line.
    shown.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(shown, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // At least 1 pixel, so a label with no width yet still lays out.
        line.setLineWidth(std::max(1, width));
        // Only on the last allowed line, and only when text remains after it. For example, with
        // lines_ = 3 and two lines already taken, a third line that does not reach the end is
        // replaced by all the rest, elided.
        if (lines_ > 0 && lines.size() == lines_ - 1 && line.textStart() + line.textLength() < shown.size()) {
            // The last line there is room for takes the rest, cut.
            QString rest = shown.mid(line.textStart());
            // The rest may span several breaks; spaces keep it as one line for eliding.
            rest.replace(QChar::LineSeparator, u' ');
            lines.append(fontMetrics().elidedText(rest, Qt::ElideRight, width));
            if (cut)
                *cut = true;
            break;
        }
        lines.append(shown.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator));
    }
    layout.endLayout();
    return lines;
}

int MessageLabel::heightOf(int lineCount) const
{
    const QMargins margins = contentsMargins();
    // At least one line even for empty text; for example, 3 lines at 16 px spacing with no margins
    // give 48.
    return std::max(1, lineCount) * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin();
}

int MessageLabel::heightForWidth(int width) const
{
    if (lines_ > 0)
        return heightOf(lines_);
    const QMargins margins = contentsMargins();
    // The same inner width as the painted area, so the measured line count matches what paintEvent
    // draws.
    const int inner = width - margins.left() - margins.right() - 2 * margin();
    return heightOf(static_cast<int>(laidOut(inner).size()));
}

QSize MessageLabel::sizeHint() const
{
    // The preferred width is about 30 average characters, and the height is whatever the text
    // needs at that width.
    const int width = fontMetrics().averageCharWidth() * hintedCharacters;
    return {width, heightForWidth(width)};
}

QSize MessageLabel::minimumSizeHint() const
{
    const int width = fontMetrics().averageCharWidth() * leastCharacters;
    // Without a fixed count, the minimum is one line; the real height comes from heightForWidth.
    return {width, lines_ > 0 ? heightOf(lines_) : heightOf(1)};
}

void MessageLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    // The contents rect less margin() on each side, matching the width subtracted in
    // heightForWidth.
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const int step = fontMetrics().lineSpacing();
    int y = area.top();
    for (const QString& line : laidOut(area.width())) {
        // TextSingleLine keeps drawText from breaking a line that laidOut already fitted.
        painter.drawText(QRect(area.left(), y, area.width(), step), static_cast<int>(alignment()) | Qt::TextSingleLine,
                         line);
        y += step;
    }
}

bool MessageLabel::event(QEvent* event)
{
    // An explicitly set tooltip takes precedence over the automatic one.
    if (event->type() != QEvent::ToolTip || !toolTip().isEmpty())
        return QLabel::event(event);
    // The whole text, when it is cut.
    bool cut = false;
    // Lays out again at the painted width only to learn whether the text was cut. The event is
    // consumed either way, so a stale tooltip is hidden when the text fits.
    laidOut(contentsRect().width() - 2 * margin(), &cut);
    if (cut)
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    else
        QToolTip::hideText();
    return true;
}
