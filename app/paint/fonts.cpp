/*
 * Builds the program's fonts; the paper font takes the family Qt actually resolved, so a saved
 * name matches the glyphs drawn.
 */
#include "paint/fonts.h"

#include "paint/qt_canvas.h"

#include <QFontInfo>

QFont uiFont(int pixelHeight)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

QFont paperFont(int dpiY)
{
    QFont font = uiFont(QtCanvas::pixelsForPoints(paperFontPoints, dpiY));
    font.setFamily(QFontInfo(font).family());
    return font;
}
