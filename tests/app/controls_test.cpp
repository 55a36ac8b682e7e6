// The window's controls: where they are, what they say, and the order the Tab
// key visits them.

#include "command/error_box.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// One expected control: its object name, its parent's object name, its geometry within that
// parent, and the texts to check.
struct ControlRow {
    const char* name;
    const char* parent;
    QRect geometry;
    const char* caption; // text or title; nullptr where the control has none
    const char* hint;    // tooltip; nullptr where the control has none
};

// Reads a control's visible text by trying each widget kind in turn, and the first cast that
// succeeds decides. A widget of none of these kinds yields an empty string, which matches no
// non-null caption.
QString captionOf(const QWidget* w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return {};
}

} // namespace

TEST_F(WindowTest, ControlsStandWhereDesignedWithTheirCaptionsAndHints)
{
    // The rows follow the designed layout, and each geometry is left, top, width and height
    // relative to the parent. So Panel1 at x 20 is placed from ToolBar1's left edge, not the
    // window's.
    const ControlRow rows[] = {
        {"ToolBar1", "Form1", {0, 0, 1150, 53}, nullptr, nullptr},
        {"Splitter1", "ToolBar1", {0, 2, 20, 49}, nullptr, nullptr},
        {"Panel1", "ToolBar1", {20, 2, 1169, 49}, nullptr, nullptr},
        {"zobraz", "Panel1", {28, 8, 101, 35}, "Zobraz", "Zobrazí se na obrazovce"},
        {"RadioGroup1", "Panel1", {150, 3, 300, 45}, "Hodnota B", "Náklon slunce"},
        {"tisk", "Panel1", {470, 10, 75, 35}, "Tisk", "Tiskne aktuaální nastavení"},
        {"Label1", "Panel1", {580, 19, 75, 20}, "Šířka čáry", nullptr},
        {"ComboBox1", "Panel1", {664, 14, 49, 28}, "3", "Platí pro tisk"},
        {"Label2", "Panel1", {760, 20, 87, 20}, "Průměr mm", nullptr},
        {"Edit2", "Panel1", {856, 14, 57, 28}, "250", nullptr},
        {"datum", "Panel1", {930, 10, 85, 35}, "Datum…", "Poloha Slunce pro datum a čas pozorování"},
        {"ulozit", "Panel1", {1025, 10, 85, 35}, "Uložit…", "Uloží kresbu ve skutečné velikosti do PDF nebo SVG"},
    };
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* w = control<QWidget>(row.name);
        ASSERT_NE(w, nullptr);
        // Requires the named widget to be the direct parent, not just an ancestor somewhere in the
        // window.
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromLatin1(row.parent));
        if (qobject_cast<QLabel*>(w)) {
            // Labels grow to their text, as wide fonts need.
            EXPECT_EQ(w->pos(), row.geometry.topLeft());
            EXPECT_GE(w->width(), row.geometry.width());
            EXPECT_EQ(w->height(), row.geometry.height());
        } else {
            EXPECT_EQ(w->geometry(), row.geometry);
        }
        // A null caption skips the text check. A null hint still demands an empty tooltip, so
        // every row pins its tooltip.
        if (row.caption) {
            EXPECT_EQ(captionOf(w), QString::fromUtf8(row.caption));
        }
        EXPECT_EQ(w->toolTip(), row.hint ? QString::fromUtf8(row.hint) : QString());
    }
}

TEST_F(WindowTest, WindowHasItsTitleSizeAndDefaults)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Tarmelová síť"));
    EXPECT_EQ(form.size(), QSize(1150, 1050));
    EXPECT_EQ(control<QWidget>("Splitter1")->cursor().shape(), Qt::SplitHCursor);

    // Each B item's caption is its own index, and only item 0 starts checked.
    for (int b = 0; b <= 7; ++b) {
        auto* item = control<QRadioButton>(qPrintable(QStringLiteral("RadioGroup1_%1").arg(b)));
        EXPECT_EQ(item->text(), QString::number(b));
        EXPECT_EQ(item->isChecked(), b == 0);
    }
    auto* box = control<QComboBox>("ComboBox1");
    // Ten items whose texts run 1 to 10, so item i shows i + 1.
    ASSERT_EQ(box->count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(box->itemText(i), QString::number(i + 1));
    EXPECT_TRUE(box->isEditable());
    // Index 2 is the item showing 3, which matches the lineFactor of 3 checked below.
    EXPECT_EQ(form.lineIndex(), 2);
    EXPECT_EQ(form.bIndex(), 0);

    const grid::DrawingState& s = form.drawingState();
    EXPECT_EQ(s.radius, 500);
    EXPECT_EQ(s.resolution, 600);
    EXPECT_FALSE(s.printScale);
    EXPECT_EQ(s.lineFactor, 3); // set by the first paint
}

TEST_F(WindowTest, TabVisitsTheControlsInTheirOrder)
{
    // The list ends with zobraz again, so the walk also checks that Tab wraps from the last
    // control to the first. From the B group, only RadioGroup1_0, the item checked at start, is
    // expected.
    const char* order[] = {"zobraz", "RadioGroup1_0", "tisk", "Edit2", "ComboBox1", "datum", "ulozit", "zobraz"};
    control<QWidget>("zobraz")->setFocus();
    for (const char* name : order) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
        // Tab goes to whichever widget holds focus, so each step follows the real focus chain, not
        // the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

TEST_F(WindowTest, ToolBarCoversTheTopRowsAndTheGridStartsBelowIt)
{
    const QImage image = picture();
    // Colours come from the window's palette, so the test holds under any style. With the bar 53
    // pixels high, rows 0 and 52 are its first and last rows, and row 53 is the first below it.
    const QRgb bar = form.palette().color(QPalette::Dark).rgb();
    const QRgb face = form.palette().color(QPalette::Button).rgb();
    EXPECT_EQ(image.pixel(5, 0), bar);
    EXPECT_EQ(image.pixel(5, 52), bar);
    EXPECT_EQ(image.pixel(5, 53), face);
    // The top axis mark would reach up to y = 68 - it is the first ink below
    // the bar on the centre column.
    EXPECT_EQ(firstInkOnColumn(image, 530, 53), 68);
}
