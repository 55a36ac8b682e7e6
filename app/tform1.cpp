#include "tform1.h"

#include "command/command_error.h"
#include "command/command_runner.h"
#include "command/diameter_refusal.h"
#include "command/error_box.h"
#include "command/str_to_int.h"
#include "export/drawing_export.h"
#include "export/save_command.h"
#include "picture_opening.h"
#include "kresli.h"
#include "logbook/logbook_settings.h"
#include "logbook/logbook_window.h"
#include "observation/date_grid_window.h"
#include "observation/sun_position_dialog.h"
#include "paint/fonts.h"
#include "paint/qt_canvas.h"
#include "paint/tool_bar.h"
#include "sheets/sheet_set_dialog.h"
#include "view/window_placement.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <optional>

namespace {

template <class W>
W* place(W* widget, const char* name, int x, int y, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, width, height);
    return widget;
}

// A label is at least as wide as its text, so that no letter is cut off
// where the font is wider than the designed one.
QLabel* placeLabel(QLabel* label, const char* name, int x, int y, int width, int height)
{
    place(label, name, x, y, std::max(width, label->sizeHint().width()), height);
    return label;
}

// A radius is refused when a drawing with it would compute pixel coordinates
// beyond 32 bits, which would wrap around.
std::int32_t checkedRadius(std::int64_t radius, const grid::Metrics& metrics, std::int32_t diameterMm)
{
    if (!grid::fitsPixelRange(radius, metrics))
        throw diameterOutOfRange(diameterMm);
    return static_cast<std::int32_t>(radius);
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(applicationTitle());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFont(uiFont(11));
    buildControls();

    resize(1150, 1050);
    // Centred where the screen has room; on a shorter or narrower screen
    // from its top or left, so that the title bar and the tool bar are on
    // it. The frame is not known before the window is shown.
    if (const QScreen* s = screen())
        move(framePosition(size(), s->availableGeometry()));

    // Key preview: the window sees every key typed into any of its controls
    // before the control does.
    qApp->installEventFilter(this);
    FormCreate();
    acceptPictureDrops(this, this);
}

void TForm1::buildControls()
{
    ToolBar1 = place(new QWidget(this), "ToolBar1", 0, 0, width(), toolBarHeight);
    ToolBar1->setBackgroundRole(QPalette::Dark);
    ToolBar1->setAutoFillBackground(true);
    ToolBar1->setFont(uiFont(16));

    Splitter1 = place(new QWidget(ToolBar1), "Splitter1", 0, 2, 20, 49);
    Splitter1->setCursor(Qt::SplitHCursor);

    Panel1 = place(new QFrame(ToolBar1), "Panel1", 20, 2, 1169, 49);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setBackgroundRole(QPalette::Mid);
    Panel1->setAutoFillBackground(true);

    zobraz = place(new QPushButton(QStringLiteral("Zobraz"), Panel1), "zobraz", 28, 8, 101, 35);
    zobraz->setToolTip(QStringLiteral("Zobrazí se na obrazovce"));

    RadioGroup1 = place(new QGroupBox(QStringLiteral("Hodnota B"), Panel1), "RadioGroup1", 150, 3, 300, 45);
    RadioGroup1->setToolTip(QStringLiteral("Náklon slunce"));
    RadioGroup1Items = new QButtonGroup(RadioGroup1);
    auto* columns = new QHBoxLayout(RadioGroup1);
    columns->setContentsMargins(6, 0, 6, 0);
    columns->setSpacing(0);
    for (int b = 0; b <= 7; ++b) {
        auto* item = new QRadioButton(QString::number(b), RadioGroup1);
        item->setObjectName(QStringLiteral("RadioGroup1_%1").arg(b));
        RadioGroup1Items->addButton(item, b);
        columns->addWidget(item);
    }
    RadioGroup1Items->button(0)->setChecked(true);

    tisk = place(new QPushButton(QStringLiteral("Tisk"), Panel1), "tisk", 470, 10, 75, 35);
    tisk->setToolTip(QStringLiteral("Tiskne aktuaální nastavení"));

    Label1 = placeLabel(new QLabel(QStringLiteral("Šířka čáry"), Panel1), "Label1", 580, 19, 75, 20);

    ComboBox1 = place(new QComboBox(Panel1), "ComboBox1", 664, 14, 49, 28);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    for (int w = 1; w <= 10; ++w)
        ComboBox1->addItem(QString::number(w));
    ComboBox1->setCurrentIndex(2);
    ComboBox1->setToolTip(QStringLiteral("Platí pro tisk"));

    Label2 = placeLabel(new QLabel(QStringLiteral("Průměr mm"), Panel1), "Label2", 760, 20, 87, 20);

    Edit2 = place(new QLineEdit(QStringLiteral("250"), Panel1), "Edit2", 856, 14, 57, 28);

    datum = place(new QPushButton(QStringLiteral("Datum…"), Panel1), "datum", 930, 10, 85, 35);
    datum->setToolTip(QStringLiteral("Poloha Slunce pro datum a čas pozorování"));

    ulozit = place(new QPushButton(QStringLiteral("Uložit…"), Panel1), "ulozit", 1025, 10, 85, 35);
    ulozit->setToolTip(QStringLiteral("Uloží kresbu ve skutečné velikosti do PDF nebo SVG"));

    QWidget::setTabOrder(zobraz, RadioGroup1Items->button(0));
    for (int b = 0; b < 7; ++b)
        QWidget::setTabOrder(RadioGroup1Items->button(b), RadioGroup1Items->button(b + 1));
    QWidget::setTabOrder(RadioGroup1Items->button(7), tisk);
    QWidget::setTabOrder(tisk, Edit2);
    QWidget::setTabOrder(Edit2, ComboBox1);
    QWidget::setTabOrder(ComboBox1, datum);
    QWidget::setTabOrder(datum, ulozit);

    // Return and Enter press a focused button, as Space does.
    for (QPushButton* button : Panel1->findChildren<QPushButton*>())
        button->setAutoDefault(true);

    connect(zobraz, &QPushButton::clicked, this, [this] { run([this] { zobrazClick(); }); });
    // Return and Enter after typing a diameter display it.
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { run([this] { zobrazClick(); }); });
    connect(RadioGroup1Items, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            run([this] { RadioGroup1Click(); });
    });
    connect(tisk, &QPushButton::clicked, this, [this] { run([this] { tiskClick(); }); });
    connect(ComboBox1, &QComboBox::currentTextChanged, this, [this] { run([this] { ComboBox1Change(); }); });
    connect(datum, &QPushButton::clicked, this, [this] { run([this] { datumClick(); }); });
    connect(ulozit, &QPushButton::clicked, this, [this] { run([this] { ulozitClick(); }); });
}

void TForm1::FormCreate()
{
    state_.radius = 500;
    state_.printScale = false;
    state_.resolution = 600;
}

int TForm1::bIndex() const { return RadioGroup1Items->checkedId(); }

int TForm1::lineIndex() const { return ComboBox1->findText(ComboBox1->currentText(), Qt::MatchExactly); }

std::int32_t TForm1::diameter() const { return StrToInt(Edit2->text()); }

bool TForm1::run(const std::function<void()>& command) { return runCommand(this, command); }

void TForm1::kresli(grid::Canvas& canvas) { grid::kresli(canvas, state_, bIndex(), lineIndex()); }

void TForm1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QtCanvas canvas(painter, palette().color(QPalette::Button), font());
    kresli(canvas);
}

void TForm1::resizeEvent(QResizeEvent*)
{
    ToolBar1->resize(width(), toolBarHeight);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (stepsBSelection(watched, static_cast<QKeyEvent*>(event)))
        return true;
    // A key goes first to the focused control, or to the window when none has
    // the focus; the key also passes here again on its way up the parents,
    // which must not count twice.
    QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (watched != first || first->window() != this)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // A failed command keeps the key from the control.
    return !run([&] { FormKeyPress(key->text()); });
}

// The B items stand in one row, where Up and Down find no item to move to:
// they move the selection as Left and Right do.
bool TForm1::stepsBSelection(QObject* watched, const QKeyEvent* key)
{
    const int along = key->key() == Qt::Key_Up ? Qt::Key_Left : key->key() == Qt::Key_Down ? Qt::Key_Right : 0;
    auto* item = qobject_cast<QAbstractButton*>(watched);
    if (!along || !item || item->group() != RadioGroup1Items)
        return false;
    QKeyEvent step(QEvent::KeyPress, along, key->modifiers());
    QApplication::sendEvent(item, &step);
    return true;
}

void TForm1::zobrazClick()
{
    const std::int32_t d = diameter();
    state_.radius = checkedRadius(grid::screenRadius(d), grid::metricsOf({}), d);
    repaint();
}

void TForm1::RadioGroup1Click() { repaint(); }

void TForm1::ComboBox1Change() { repaint(); }

void TForm1::FormKeyPress(const QString& text)
{
    if (text != u"w")
        return;
    // The diameter is read before anything changes, so that a failure leaves
    // the drawing state as it was.
    const std::int32_t d = diameter();
    grid::DrawingState preview = state_;
    preview.printScale = true;
    preview.resolution = 600;
    preview.radius = checkedRadius(grid::printScaleRadius(d, preview.resolution), grid::metricsOf(preview), d);
    state_ = preview;
    repaint();
    state_.printScale = false;
}

void TForm1::tiskClick()
{
    // The state keeps the resolution printed at until the key "w" or the
    // next print sets it again; a print that ends without a page changes
    // nothing.
    if (const auto resolution = printing_.print(this, paperLayout(), mainWindowPrintTexts()))
        state_.resolution = *resolution;
}

void TForm1::datumClick()
{
    // The dialog shows minutes; the seconds of now would make its values
    // differ from those of the time it shows.
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute()));
    SunPositionDialog dialog(now, this);
    // Checking the item repaints through RadioGroup1Click, as a click on it
    // does.
    connect(&dialog, &SunPositionDialog::bItemChosen, this,
            [this](int b) { RadioGroup1Items->button(b)->setChecked(true); });
    // The window opens once the dialog has closed: while the modal dialog
    // is up, no other window takes input.
    std::optional<QDateTime> gridInstant;
    connect(&dialog, &SunPositionDialog::dateGridChosen, this, [&](const QDateTime& t) { gridInstant = t; });
    std::optional<QDateTime> sheetsInstant;
    connect(&dialog, &SunPositionDialog::sheetSetChosen, this, [&](const QDateTime& t) { sheetsInstant = t; });
    bool pictureChosen = false;
    connect(&dialog, &SunPositionDialog::pictureChosen, this, [&] { pictureChosen = true; });
    std::optional<QDateTime> logbookInstant;
    connect(&dialog, &SunPositionDialog::logbookChosen, this, [&](const QDateTime& t) { logbookInstant = t; });
    dialog.exec();
    if (gridInstant)
        openDateGrid(*gridInstant);
    if (sheetsInstant)
        openSheetSet(*sheetsInstant);
    if (pictureChosen)
        openPictureClick();
    if (logbookInstant)
        openLogbook(*logbookInstant);
}

LogbookWindow* TForm1::openLogbook(const QDateTime& instant)
{
    const QDate date = instant.toUTC().date();
    const logbook::Month month{date.year(), date.month()};
    auto* window = findChild<LogbookWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window) {
        window->setMonth(month);
    } else {
        window = new LogbookWindow(logbookFilePath(), month, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        acceptPictureDrops(window, this);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

DateGridWindow* TForm1::openDateGrid(const QDateTime& instant)
{
    auto* window = new DateGridWindow(instant, Edit2->text(), lineIndex(), printing_, this);
    acceptPictureDrops(window, this);
    window->show();
    return window;
}

void TForm1::openSheetSet(const QDateTime& instant)
{
    SheetSetDialog dialog(instant, Edit2->text(), lineIndex(), this);
    dialog.exec();
}

void TForm1::openPictureClick()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Snímek Slunce"), QString(),
        QStringLiteral("Snímky Slunce (*.jpg *.jpeg *.JPG *.JPEG *.png *.PNG *.tif *.tiff *.TIF *.TIFF *.fits *.fit "
                       "*.fts *.FITS *.FIT *.FTS *.fz);;Všechny soubory (*)"));
    if (!path.isEmpty())
        openPicture(path);
}

SunPictureWindow* TForm1::openPicture(const QString& path) { return openSunPictureWindow(path, this); }

void TForm1::ulozitClick()
{
    const PaperDrawing drawing = paperDrawing(exportResolution);
    const int b = bIndex();
    saveDrawingAs(this, drawing, QStringLiteral("sit-%1mm-B%2").arg(drawing.diameterMm).arg(b),
                  QStringLiteral("%1: průměr %2 mm, B = %3°").arg(applicationTitle()).arg(drawing.diameterMm).arg(b));
}

PaperDrawing TForm1::paperDrawing(std::int32_t resolution) const
{
    // The drawing works on its own copy of the state, so neither a failure
    // nor a repaint of the window meanwhile sees its scale or radius.
    grid::DrawingState job = state_;
    job.printScale = true;
    job.resolution = resolution;
    const std::int32_t d = diameter();
    job.radius = checkedRadius(grid::printScaleRadius(d, resolution), grid::metricsOf(job), d);
    // The window's print is kept as it is, without a scale bar; a saved
    // file gets one all the same.
    return {d,
            [job, b = bIndex(), line = lineIndex()](grid::Canvas& canvas) mutable { grid::kresli(canvas, job, b, line); },
            false};
}

PaperLayout TForm1::paperLayout() const
{
    return [this](std::int32_t resolution) { return paperDrawing(resolution); };
}

void TForm1::printOn(QPrinter& printer)
{
    state_.resolution = printPage(printer, paperLayout(), mainWindowPrintTexts());
}
