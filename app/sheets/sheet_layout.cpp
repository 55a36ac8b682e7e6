#include "sheets/sheet_layout.h"

#include "command/command_error.h"
#include "paint/fonts.h"
#include "paint/qt_canvas.h"
#include "sheets/sheet_texts.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace {

constexpr double mmPerInch = 25.4;

// The texts' sizes in points.
constexpr int titlePoints = 24;
constexpr int universalPoints = 16;
constexpr int notePoints = 10;
constexpr int labelPoints = 11;

// Between the title and the drawing, and at least between the drawing and
// the notes.
constexpr double gapMm = 3.0;
constexpr double noteRowMm = 8.0;
// The shortest rule worth writing on, after the widest label and a space.
constexpr double shortestRuleMm = 40.0;
constexpr double labelSpaceMm = 2.0;
constexpr double rulePenMm = 0.2;

int pixels(double mm, int dpi) { return static_cast<int>(std::lround(mm * dpi / mmPerInch)); }
int pixelsRoundedUp(double mm, int dpi) { return static_cast<int>(std::ceil(mm * dpi / mmPerInch)); }
double millimetres(int px, int dpi) { return px * mmPerInch / dpi; }

QFont sheetFont(int points, int dpi, bool bold = false)
{
    QFont font = uiFont(QtCanvas::pixelsForPoints(points, dpi));
    font.setBold(bold);
    return font;
}

int lineHeight(const QFont& font) { return QFontMetrics(font).height(); }

} // namespace

SheetFonts sheetFonts(int dpi)
{
    return {sheetFont(titlePoints, dpi, true), sheetFont(universalPoints, dpi), sheetFont(notePoints, dpi),
            sheetFont(labelPoints, dpi)};
}

SheetLayout sheetLayout(QSize pagePixels, int dpi, const SheetContent& content, std::int32_t diameterMm,
                        const QString& paperName)
{
    const SheetFonts fonts = sheetFonts(dpi);
    SheetLayout layout;
    layout.page = pagePixels;
    layout.margin = pixelsRoundedUp(sheetMarginMm, dpi);
    layout.noteRowHeight = pixels(noteRowMm, dpi);
    layout.rulePen = std::max(1, pixels(rulePenMm, dpi));
    const int gap = pixels(gapMm, dpi);
    const QRect& drawing = content.drawingBounds;

    // A title of one bold line (the UT line, where the zone is UT), or of a
    // bold one and the UT line; below them a line for a note.
    const int titleHeight = lineHeight(fonts.title) + (content.localLine ? lineHeight(fonts.universal) : 0) +
                            lineHeight(fonts.note);
    const int notesHeight = static_cast<int>(noteLabels().size()) * layout.noteRowHeight;
    const int labelsWidth = content.widestLabel + pixels(labelSpaceMm, dpi);
    const QSize needed(std::max({drawing.width(), content.widestTitle, labelsWidth + pixels(shortestRuleMm, dpi)}),
                       titleHeight + gap + drawing.height() + gap + notesHeight);
    const QSize room = pagePixels - QSize(2 * layout.margin, 2 * layout.margin);
    if (needed.width() > room.width() || needed.height() > room.height())
        throw CommandError(QStringLiteral("Listy s diskem o průměru %1 mm se nevejdou na papír %2: kresba s nadpisem "
                                          "a poznámkami má %3 × %4 mm, papír bez okrajů %5 mm jen %6 × %7 mm")
                               .arg(diameterMm)
                               .arg(paperName)
                               .arg(std::ceil(millimetres(needed.width(), dpi)))
                               .arg(std::ceil(millimetres(needed.height(), dpi)))
                               .arg(sheetMarginMm)
                               .arg(std::floor(millimetres(room.width(), dpi)))
                               .arg(std::floor(millimetres(room.height(), dpi))));

    // The disk in the middle across, moved no more than the drawing's box
    // needs to keep within the margins.
    int x = pagePixels.width() / 2 - content.diskCentreX;
    x = std::max(x, layout.margin - drawing.left());
    x = std::min(x, pagePixels.width() - layout.margin - (drawing.right() + 1));
    layout.gridOrigin = QPoint(x, layout.margin + titleHeight + gap - drawing.top());
    // The notes at the foot of the page, where the rest of the page is left
    // for them.
    layout.notesTop = pagePixels.height() - layout.margin - notesHeight;
    layout.ruleLeft = layout.margin + labelsWidth;
    return layout;
}
