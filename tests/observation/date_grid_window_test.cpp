// The window "Síť pro datum": its controls and what they start with, the
// drawing fitted to the window, the diameter read when its editing ends, and
// the view choice.

#include "command/command_error.h"
#include "drawn_legend.h"
#include "observation/date_grid_window.h"
#include "qstring_printing.h"
#include "trace_canvas.h"
#include "view/zoom_view.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

namespace {

// 6 March 2026, 0:00 UT: B0 -7.25, P -22.67.
const QDateTime march6(QDate(2026, 3, 6), QTime(0, 0), Qt::UTC);

// Every message box that opens while an action runs, each closed with OK.
std::vector<ShownBox> boxesDuring(const std::function<void()>& action)
{
    std::vector<ShownBox> shown;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        shown.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    action();
    // A box that the end of the action opens comes up once the posted
    // events are processed; it is closed inside its own event loop.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    poll.stop();
    return shown;
}

// The box of the pixels that differ from the background.
QRect inkedBox(const QImage& image, QRgb background)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

// The main window and a window "Síť pro datum" it opened, with a
// configuration folder of the test's own for the lines the window remembers.
class DateGridWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        WindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(open(march6));
    }
    void TearDown() override { qunsetenv("XDG_CONFIG_HOME"); }

    QTemporaryDir config;

    void open(const QDateTime& instant)
    {
        window = form.openDateGrid(instant);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    template <class W>
    W* windowControl(const char* name)
    {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QLineEdit* diameter() { return windowControl<QLineEdit>("diameter"); }
    ZoomView* drawingView() { return windowControl<ZoomView>("drawing"); }

    // The window as last painted, and the part below its tool bar.
    QImage windowPicture() { return window->screen()->grabWindow(window->winId()).toImage(); }
    QImage drawing() { return windowPicture().copy(window->drawingArea()); }

    QRgb background() const { return window->palette().color(QPalette::Button).rgb(); }

    // Types a diameter into the field, which has the focus, and ends with a key.
    void typeDiameter(const QString& text, Qt::Key end)
    {
        diameter()->setFocus();
        diameter()->selectAll();
        // Backspace takes the selected text away, as typing replaces it.
        QTest::keyClick(diameter(), Qt::Key_Backspace);
        QTest::keyClicks(diameter(), text);
        if (end != Qt::Key_unknown)
            QTest::keyClick(diameter(), end);
    }

    QPointer<DateGridWindow> window;
};

TEST_F(DateGridWindowTest, ControlsHaveTheirCaptionsAndHints)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Síť pro datum 6. 3. 2026 0:00 UT"));
    struct Row {
        const char* name;
        const char* caption;
        const char* hint;
    };
    const Row rows[] = {
        {"diameterLabel", "Průměr mm", nullptr},
        {"diameter", "250", "Průměr disku v milimetrech; platí po Enter nebo po opuštění pole"},
        {"lineWidthLabel", "Šířka čáry", nullptr},
        {"lineWidth", "3", "Platí pro tisk"},
        {"direct", "Přímý pohled", "Slunce, jak je vidět v dalekohledu: východ vlevo"},
        {"projection", "Projekce", "Obraz Slunce promítnutý na stínítko: východ vpravo"},
        {"tisk", "Tisk", "Vytiskne síť ve skutečné velikosti"},
        {"ulozit", "Uložit…", "Uloží síť ve skutečné velikosti do PDF nebo SVG"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* w = windowControl<QWidget>(row.name);
        ASSERT_NE(w, nullptr);
        QString caption;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            caption = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            caption = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            caption = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            caption = c->currentText();
        EXPECT_EQ(caption, QString::fromUtf8(row.caption));
        EXPECT_EQ(w->toolTip(), row.hint ? QString::fromUtf8(row.hint) : QString());
        EXPECT_TRUE(w->isVisible());
        // On the tool bar, above the drawing.
        EXPECT_LE(w->mapTo(window, QPoint(0, w->height())).y(), window->drawingArea().top());
    }
    auto* widths = windowControl<QComboBox>("lineWidth");
    ASSERT_EQ(widths->count(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(widths->itemText(i), QString::number(i + 1));
    EXPECT_TRUE(windowControl<QRadioButton>("direct")->isChecked());
    EXPECT_FALSE(windowControl<QRadioButton>("projection")->isChecked());
    for (const char* name : {"tisk", "ulozit"})
        EXPECT_TRUE(windowControl<QPushButton>(name)->autoDefault()) << name;
}

// A window of its own over the main window, which it closes with: the
// program ends when its main window is closed, and the main window takes its
// windows with it.
TEST_F(DateGridWindowTest, IsAWindowOfTheMainWindowAndGoesWithIt)
{
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), &form);

    auto* main = new TForm1;
    QPointer<DateGridWindow> other = main->openDateGrid(march6);
    ASSERT_FALSE(other.isNull());
    delete main;
    EXPECT_TRUE(other.isNull());
}

TEST_F(DateGridWindowTest, StartsWithTheMainWindowsDiameterAndLineWidth)
{
    struct Row {
        const char* name;
        const char* mainDiameter;
        const char* mainLineWidth;
        const char* diameter;
        int lineIndex;
        const char* legendDiameter;
    };
    const Row rows[] = {
        {"chosen in the main window", "120", "6", "120", 5, "průměr 120 mm"},
        // The main window's box takes a typed text that is none of its
        // items, and then draws hairlines; this window's box has only items.
        {"a typed line width", "$64", "abc", "$64", 2, "průměr 100 mm"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        control<QLineEdit>("Edit2")->setText(QString::fromLatin1(row.mainDiameter));
        control<QComboBox>("ComboBox1")->setCurrentText(QString::fromLatin1(row.mainLineWidth));
        ASSERT_NO_FATAL_FAILURE(open(march6));
        EXPECT_EQ(diameter()->text(), QString::fromLatin1(row.diameter));
        EXPECT_EQ(windowControl<QComboBox>("lineWidth")->currentIndex(), row.lineIndex);
        const std::vector<std::string> legend = drawnLegend(window->paperDrawing(600));
        ASSERT_EQ(legend.size(), 5u);
        EXPECT_EQ(legend[0], "6. 3. 2026 0:00 UT");
        EXPECT_EQ(legend[4], row.legendDiameter);
    }
}

TEST_F(DateGridWindowTest, AMainWindowDiameterItCannotDrawOpensNoWindow)
{
    control<QLineEdit>("Edit2")->setText(QStringLiteral("x"));
    const int before = static_cast<int>(form.findChildren<DateGridWindow*>().size());
    try {
        form.openDateGrid(march6);
        ADD_FAILURE() << "a window opened";
    } catch (const CommandError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Průměr mm: „x“ není platné celé číslo"));
    }
    EXPECT_EQ(form.findChildren<DateGridWindow*>().size(), before);
}

TEST_F(DateGridWindowTest, TabVisitsTheControlsInTheirOrder)
{
    // The buttons that zoom out and fit are off while the drawing is fitted.
    const char* order[] = {"diameter", "lineWidth", "direct", "spacing", "carrington", "tisk", "ulozit", "zoomIn", "drawing", "diameter"};
    diameter()->setFocus();
    for (const char* name : order) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

// The drawing is laid out for the highest resolution at which it fits:
// inside the area below the tool bar, filling it across or down but for
// what one more dot per inch would add, and larger in a larger window.
TEST_F(DateGridWindowTest, TheWholeDrawingFitsTheWindowAndFollowsItsSize)
{
    struct Row {
        const char* name;
        QSize size;
    };
    // As narrow as the tool bar allows, or wider.
    const int narrowest = window->minimumWidth();
    const Row rows[] = {{"tall", {narrowest, 1000}}, {"wide and low", {narrowest + 300, 600}}, {"small", {narrowest, 400}}};
    int previousDisk = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window->resize(row.size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == row.size; }));
        window->repaint();
        // Everything below the tool bar.
        const QRect area = window->drawingArea();
        const int toolBar = windowControl<QWidget>("toolBar")->height();
        const QRect below(0, toolBar, window->width(), window->height() - toolBar);
        const QRect inked = inkedBox(windowPicture().copy(below), background()).translated(below.topLeft());
        ASSERT_FALSE(inked.isEmpty());
        EXPECT_TRUE(area.contains(inked)) << inked.x() << "," << inked.y() << " " << inked.width() << "x"
                                          << inked.height();
        const double step = 1.0 / window->shownResolution();
        const double filled = std::max(double(inked.width()) / area.width(), double(inked.height()) / area.height());
        EXPECT_GE(filled, 1 - 2 * step);
        // The drawing is centred.
        EXPECT_NEAR(inked.left() - area.left(), area.right() - inked.right(), 2);
        EXPECT_NEAR(inked.top() - area.top(), area.bottom() - inked.bottom(), 2);
        const int disk = window->shownDisk().width();
        EXPECT_NE(disk, previousDisk);
        previousDisk = disk;
    }
}

// The outline is the first ink on the disk's centre row, where the disk's
// box says.
TEST_F(DateGridWindowTest, TheDiskStandsWhereTheWindowSaysItIs)
{
    const QImage image = windowPicture();
    const QRect disk = window->shownDisk();
    const int row = disk.center().y();
    EXPECT_NEAR(firstInkOnRow(image, row, disk.left() - 5), disk.left(), 1);
    EXPECT_NEAR(firstInkOnColumn(image, disk.center().x() + disk.width() / 8, disk.top() - 5),
                disk.top() + disk.height() / 2.0 * (1 - std::sqrt(1 - 1.0 / 16)), 2);
}

TEST_F(DateGridWindowTest, ADiameterAppliesWhenItsEditingEndsNotAtEveryKey)
{
    struct Row {
        const char* name;
        const char* text;
        Qt::Key end; // then Tab, unless the end already leaves the field
        std::int32_t shown;
    };
    const Row rows[] = {
        {"typed, not finished", "80", Qt::Key_unknown, 250},
        {"Return", "80", Qt::Key_Return, 80},
        {"Enter", "120", Qt::Key_Enter, 120},
        {"the field left with Tab", "150", Qt::Key_Tab, 150},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PaintCounter paints(drawingView()->viewport());
        const std::vector<ShownBox> boxes = boxesDuring([&] { typeDiameter(QString::fromLatin1(row.text), row.end); });
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(window->shownDiameter(), row.shown);
        EXPECT_EQ(paints.count > 0, row.end != Qt::Key_unknown);
        if (row.end == Qt::Key_unknown)
            diameter()->setText(QStringLiteral("250"));
    }
}

TEST_F(DateGridWindowTest, ABadDiameterShowsTheErrorBoxOnceAndChangesNothing)
{
    struct Row {
        const char* name;
        const char* text;
        const char* message;
    };
    const Row rows[] = {
        // Not in the main window's English, as it once was.
        {"not a number", "12a", "Průměr mm: „12a“ není platné celé číslo."},
        {"empty", "", "Průměr není zadán: pole Průměr mm je prázdné."},
        {"blank", "  ", "Průměr není zadán: pole Průměr mm je prázdné."},
        {"zero", "0", "Průměr musí být aspoň 1 mm."},
        {"negative", "-100", "Průměr musí být aspoň 1 mm."},
        // 50 million millimetres leave 32-bit pixels at the 1200 dpi of a
        // saved file.
        {"too large", "50000000", "Průměr 50000000 mm se nevejde do rozsahu kreslení."},
    };
    const QImage before = drawing();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Return reports it, and the field losing the focus does not again.
        const std::vector<ShownBox> boxes = boxesDuring([&] {
            typeDiameter(QString::fromLatin1(row.text), Qt::Key_Return);
            QTest::keyClick(diameter(), Qt::Key_Tab);
        });
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, QStringLiteral("Tarmelová síť"));
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(row.message));
        EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(window->shownDiameter(), 250);
        EXPECT_EQ(drawing(), before);
    }
    // Return again on a refused text reports it again.
    EXPECT_EQ(boxesDuring([&] {
                  diameter()->setFocus();
                  QTest::keyClick(diameter(), Qt::Key_Return);
              }).size(),
              1u);
}

TEST_F(DateGridWindowTest, PrintAndSaveReadTheDiameterFieldAsTheMainWindowDoes)
{
    diameter()->setText(QStringLiteral("x"));
    try {
        window->paperDrawing(600);
        ADD_FAILURE() << "a drawing was laid out";
    } catch (const CommandError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Průměr mm: „x“ není platné celé číslo"));
    }
    const std::vector<ShownBox> boxes =
        boxesDuring([&] { QTest::mouseClick(windowControl<QWidget>("ulozit"), Qt::LeftButton); });
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes.back().text, QStringLiteral("Průměr mm: „x“ není platné celé číslo."));
}

// The tests have no printing service and so no printer: the main window's
// English message is said here in Czech, with what can be done instead.
TEST_F(DateGridWindowTest, WithNoPrinterThePrintButtonSaysSoInCzechAndSuggestsSaving)
{
    const std::vector<ShownBox> boxes =
        boxesDuring([&] { QTest::mouseClick(windowControl<QWidget>("tisk"), Qt::LeftButton); });
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Není nainstalována žádná tiskárna. Kresbu můžete uložit tlačítkem "
                                            "„Uložit…“ do PDF a vytisknout ji na jiném počítači."));
}

// The projection is the direct view mirrored left to right about the disk's
// centre: its lines lie where the direct view's mirror image has them, which
// the direct view itself does not.
TEST_F(DateGridWindowTest, TheProjectionMirrorsTheDrawingAtOnce)
{
    const QRect disk = window->shownDisk();
    const QImage direct = windowPicture().copy(disk);
    PaintCounter paints(drawingView()->viewport());
    QTest::mouseClick(windowControl<QRadioButton>("projection"), Qt::LeftButton);
    EXPECT_GT(paints.count, 0);
    // E and W swap sides, which may move the centred drawing by a pixel.
    ASSERT_EQ(window->shownDisk().size(), disk.size());
    const QImage projected = windowPicture().copy(window->shownDisk());

    // The share of the projection's ink that has ink within a pixel in the
    // other picture.
    auto matched = [](const QImage& a, const QImage& b) {
        int ink = 0;
        int found = 0;
        for (int y = 1; y + 1 < a.height(); ++y)
            for (int x = 1; x + 1 < a.width(); ++x) {
                if (!isInk(a, x, y))
                    continue;
                ++ink;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = isInk(b, x + dx, y + dy);
                found += near;
            }
        return double(found) / ink;
    };
    EXPECT_GT(matched(projected, direct.mirrored(true, false)), 0.9);
    EXPECT_LT(matched(projected, direct), 0.7);

    QTest::mouseClick(windowControl<QRadioButton>("direct"), Qt::LeftButton);
    EXPECT_EQ(windowPicture().copy(disk), direct);
}

TEST_F(DateGridWindowTest, TheLineWidthRepaintsAndReachesThePrint)
{
    PaintCounter paints(drawingView()->viewport());
    windowControl<QComboBox>("lineWidth")->setCurrentIndex(9);
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }));
    grid::TraceCanvas canvas(8);
    window->paperDrawing(600).draw(canvas);
    ASSERT_FALSE(canvas.calls().empty());
    // Ten times the 600-dpi pixel of the line-width box's "1".
    EXPECT_EQ(canvas.calls().front(), "PenWidth 10");
}

// The spacing and Carrington longitudes chosen are drawn, printed, and
// offered again by the next window.
TEST_F(DateGridWindowTest, TheLinesChosenReachThePrintAndTheNextWindow)
{
    auto traceOf = [](DateGridWindow& w) {
        grid::TraceCanvas canvas(8);
        w.paperDrawing(600).draw(canvas);
        return canvas.calls();
    };
    EXPECT_EQ(windowControl<QComboBox>("spacing")->currentData().toInt(), 10);
    EXPECT_FALSE(windowControl<QCheckBox>("carrington")->isChecked());
    const auto tenDegrees = traceOf(*window);
    PaintCounter paints(drawingView()->viewport());
    auto* spacing = windowControl<QComboBox>("spacing");
    spacing->setCurrentIndex(spacing->findData(30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }));
    const auto thirtyDegrees = traceOf(*window);
    EXPECT_LT(thirtyDegrees.size(), tenDegrees.size());
    windowControl<QCheckBox>("carrington")->setChecked(true);
    const auto carrington = traceOf(*window);
    EXPECT_NE(carrington, thirtyDegrees);

    window->close();
    ASSERT_NO_FATAL_FAILURE(open(march6));
    EXPECT_EQ(windowControl<QComboBox>("spacing")->currentData().toInt(), 30);
    EXPECT_TRUE(windowControl<QCheckBox>("carrington")->isChecked());
    EXPECT_EQ(traceOf(*window), carrington);
}
