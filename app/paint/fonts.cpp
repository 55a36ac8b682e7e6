#include "paint/fonts.h"

#include "paint/qt_canvas.h"

QFont uiFont(int pixelHeight)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}

QFont paperFont(int dpiY) { return uiFont(QtCanvas::pixelsForPoints(paperFontPoints, dpiY)); }
