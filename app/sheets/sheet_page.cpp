/*
 * Makes one sheet of a set and draws it. sheetPage reads the request's clock time on a day, takes
 * the sun's orientation at that UTC instant and pairs the sheet's title with its grid drawn for
 * paper. titleWidth measures the title for the layout, and drawSheet paints title, grid and note
 * rules where a SheetLayout puts them. Both go through titleLines, so the layout makes room for
 * exactly the lines drawn.
 */
#include "sheets/sheet_page.h"

#include "observation/date_grid_paper.h"
#include "observation/observation_time.h"
#include "paint/paper_text.h"
#include "sun_orientation.h"
#include "utc_text.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

// A title line: its text and font, the first line bold and large.
struct TitleLine {
    // References: a TitleLine holds only while the title and fonts it came from live, as they do
    // for each loop over titleLines below.
    const QString& text;
    const QFont& font;
};

// The title's lines from the top, the line for the note included even when
// there is none, so that every sheet of a set has its disk at the same place.
std::vector<TitleLine> titleLines(const SheetTitle& title, const SheetFonts& fonts)
{
    // Without a line on the zone's clock the UT line comes first, in the large bold font, and the
    // title has two lines.
    if (title.local.isEmpty())
        return {{title.universal, fonts.title}, {title.note, fonts.note}};
    return {{title.local, fonts.title}, {title.universal, fonts.universal}, {title.note, fonts.note}};
}

void drawTitle(QPainter& painter, const SheetLayout& layout, const SheetFonts& fonts, const SheetTitle& title)
{
    int top = layout.margin;
    for (const TitleLine& line : titleLines(title, fonts)) {
        const QFontMetrics metrics(line.font);
        painter.setFont(line.font);
        // Centred on the whole page width; the baseline is the line's top plus its ascent.
        drawPaperText(painter, {(layout.page.width() - metrics.horizontalAdvance(line.text)) / 2, top + metrics.ascent()},
                      line.text);
        top += metrics.height();
    }
}

void drawNotes(QPainter& painter, const SheetLayout& layout, const SheetFonts& fonts)
{
    const QFontMetrics metrics(fonts.labels);
    painter.setFont(fonts.labels);
    painter.setPen(QPen(Qt::black, layout.rulePen, Qt::SolidLine, Qt::FlatCap));
    int bottom = layout.notesTop;
    for (const QString& label : noteLabels()) {
        // With n labels the last row ends at notesTop + n × noteRowHeight, which sheetLayout puts
        // at the bottom margin.
        bottom += layout.noteRowHeight;
        // The descenders of the last row end at the bottom margin.
        const int baseline = bottom - metrics.descent();
        drawPaperText(painter, {layout.margin, baseline}, label);
        painter.drawLine(layout.ruleLeft, baseline, layout.page.width() - layout.margin, baseline);
    }
}

} // namespace

SheetPage sheetPage(const SheetSetRequest& request, QDate day, int dpi)
{
    const WallClockReading reading = readWallClock(day, request.time, request.zone);
    const ephemeris::UtcInstant utc = utcInstantOf(reading.utc);
    const ephemeris::SunOrientation sun = ephemeris::sunOrientation(utc);
    const DateGridSubject subject{{sun.b0, sun.p, sun.l0}, ephemeris::utcText(utc), request.lineIndex + 1,
                                  request.mirror,           request.lines,           request.content};
    return {sheetTitle(reading, request.zone, request.time), dateGridOnPaper(subject, request.diameterMm, dpi)};
}

int titleWidth(const SheetTitle& title, const SheetFonts& fonts)
{
    int widest = 0;
    for (const TitleLine& line : titleLines(title, fonts))
        widest = std::max(widest, QFontMetrics(line.font).horizontalAdvance(line.text));
    return widest;
}

void drawSheet(QPainter& painter, const SheetLayout& layout, const SheetFonts& fonts, const SheetPage& page)
{
    painter.setPen(Qt::black);
    drawTitle(painter, layout, fonts, page.title);
    // The translation holds for the drawing alone; the notes drawn after it use page coordinates.
    painter.save();
    painter.translate(layout.gridOrigin);
    drawOnPaper(painter, page.drawing);
    painter.restore();
    drawNotes(painter, layout, fonts);
}
