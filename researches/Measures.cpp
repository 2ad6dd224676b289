// The measurements window: loading one research's lines, the grid, the edit commands and the save.
#include "Measures.h"

#include "AppConfig.h"
#include "DataFiles.h"
#include "Dialogs.h"
#include "DrawnIcon.h"
#include "EditMeasur.h"
#include "DateTimePicker.h"
#include "Exceptions.h"
#include "Pictures.h"
#include "RecordDialog.h"
#include "Regional.h"
#include "ResearchChoice.h"
#include "ScreenPlacement.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// Set by the constructor and cleared by the destructor only while it still points to that window,
// so destroying an older window never clears the pointer to a newer one.
TfrmEditStUnit41* frmEditStUnit41 = nullptr;

namespace {

// One factor for each of the grid's five columns, handed to TableGrid::ReadColumnWidths together
// with kSection.
const QList<double> kWidthFactors{0.02, 0.02, 0.1, 0.3, 0.3};
// Column widths are both read and saved under this section, so a different name here would lose
// the saved widths.
const QString kSection = QStringLiteral("sg4");

// An empty child widget whose objectName is set, so every control can be found by the same name as
// its field.
QWidget* NamedPanel(const QString& name, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

// The tool strip's pictures.
QIcon AddIcon()
{
    // A green plus sign: two 2-pixel bars, each 12 long, crossing between 7 and 9 on both axes.
    return DrawnIcon([](QPainter& p) {
        p.fillRect(QRectF(7, 2, 2, 12), QColor(0, 128, 0));
        p.fillRect(QRectF(2, 7, 12, 2), QColor(0, 128, 0));
    });
}
QIcon EditIcon()
{
    // A thick round-capped blue diagonal stroke with a thin grey mark at its lower left end.
    return DrawnIcon([](QPainter& p) {
        p.setPen(QPen(QColor(0, 0, 160), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 12), QPointF(12, 4));
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.drawLine(QPointF(2, 14), QPointF(5, 13));
    });
}
QIcon DeleteIcon()
{
    // A red cross made of two round-capped diagonals.
    return DrawnIcon([](QPainter& p) {
        p.setPen(QPen(QColor(192, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    });
}
QIcon AutoFillIcon()
{
    // Four grey lines at y = 3, 6, 9 and 12, with a green downward arrow at x = 12 beside them.
    return DrawnIcon([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        for (int y = 3; y <= 12; y += 3) p.drawLine(QPointF(2, y), QPointF(9, y));
        p.setPen(QPen(QColor(0, 128, 0), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 2), QPointF(12, 13));
        p.drawLine(QPointF(10, 11), QPointF(12, 13));
        p.drawLine(QPointF(14, 11), QPointF(12, 13));
    });
}
QIcon ClearIcon()
{
    // A white sheet with a thin grey border, struck through by a red slash.
    return DrawnIcon([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 2.5, 9, 11));
        p.setPen(QPen(QColor(192, 0, 0), 1.5));
        p.drawLine(QPointF(5, 12), QPointF(11, 4));
    });
}

}  // namespace

// The order matters here: CreateControls builds and lays out the controls, and the rest of the
// constructor, SetGridParams included, then uses them.
TfrmEditStUnit41::TfrmEditStUnit41(TResearchChoice* choice, QWidget* owner) : QDialog(owner), choice_(choice)
{
    setObjectName(QStringLiteral("frmEditStUnit41"));
    setWindowTitle(QStringLiteral("Измерения"));
    // A sizeable tool window without border icons: it closes by OK or Cancel only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    resize(597, 490);
    CreateControls();
    // Every key event of the application passes through eventFilter while this window exists. The
    // destructor removes the filter.
    qApp->installEventFilter(this);
    frmEditStUnit41 = this;

    // FormCreate.
    StaticText2->setParent(StringGrid1);
    MesList = new TOResearches(this);
    // Each new record takes MaxID + 1 as its ID, so the first record added to a list that has no
    // loaded lines gets ID 1.
    MesList->MaxID = 0;
    MesList->Modified = false;
    // This needs the grid from CreateControls. It reads the saved widths before any rows exist.
    SetGridParams();
}

TfrmEditStUnit41::~TfrmEditStUnit41()
{
    // Without this, the application-wide filter would keep calling a destroyed window.
    qApp->removeEventFilter(this);
    if (frmEditStUnit41 == this) frmEditStUnit41 = nullptr;
}

// Panel5 holds the tool strip and the grid. It is framed by 6-pixel panels on the top, left and
// right, with the 40-pixel OK/Cancel panel below.
void TfrmEditStUnit41::CreateControls()
{
    auto* form = TableGrid::TightColumn(this);
    Panel2 = NamedPanel(QStringLiteral("Panel2"), this);
    Panel2->setFixedHeight(6);
    form->addWidget(Panel2);
    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    Panel1 = NamedPanel(QStringLiteral("Panel1"), this);
    Panel1->setFixedWidth(6);
    Panel5 = NamedPanel(QStringLiteral("Panel5"), this);
    Panel3 = NamedPanel(QStringLiteral("Panel3"), this);
    Panel3->setFixedWidth(6);
    middle->addWidget(Panel1);
    middle->addWidget(Panel5, 1);
    middle->addWidget(Panel3);
    form->addLayout(middle, 1);
    Panel4 = NamedPanel(QStringLiteral("Panel4"), this);
    Panel4->setFixedHeight(40);
    form->addWidget(Panel4);

    // Button1 becomes OK and Button2 Cancel; the connections below send them to done(2) and
    // done(3).
    TRecordDialog::CreateOkCancel(Panel4, Button1, Button2);

    auto* column = TableGrid::TightColumn(Panel5);
    Panel8 = NamedPanel(QStringLiteral("Panel8"), Panel5);
    Panel8->setFixedHeight(31);
    column->addWidget(Panel8);
    // Each button is 21 pixels wide and the next starts 23 further on, so the five sit at x = 0,
    // 23, 46, 69 and 92.
    int x = 0;
    auto tool = [this, &x](const QString& name, const QString& hint, const QIcon& icon) {
        auto* b = new QToolButton(Panel8);
        b->setObjectName(name);
        b->setAutoRaise(true);
        b->setIcon(icon);
        b->setToolTip(hint);
        // With no focus on the tool buttons, a click leaves the keyboard focus on the grid, and
        // Ins and Ctrl+Enter keep working.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(x, 5, 21, 21);
        x += 23;
        return b;
    };
    SpeedButton18 = tool(QStringLiteral("SpeedButton18"), QStringLiteral("Добавить (Ins)"), AddIcon());
    SpeedButton7 = tool(QStringLiteral("SpeedButton7"), QStringLiteral("Изменить"), EditIcon());
    SpeedButton12 = tool(QStringLiteral("SpeedButton12"), QStringLiteral("Удалить"), DeleteIcon());
    SpeedButton19 = tool(QStringLiteral("SpeedButton19"), QStringLiteral("Автозаполнение"), AutoFillIcon());
    SpeedButton47 = tool(QStringLiteral("SpeedButton47"), QStringLiteral("Очистить"), ClearIcon());

    // Row numbers in the text colour like every other column.
    StringGrid1 = TableGrid::CreateGrid(Panel5, [this](QPainter& p, int c, int r, const QRect& rect, StringGrid::CellState s) {
        TableGrid::DrawCell(p, *StringGrid1, *Memo1, c, r, rect, s, false);
    });
    // The grid's first colour. FormActivate replaces it with the configured one.
    StringGrid1->SetColor(ColorToQColor(16316664));
    column->addWidget(StringGrid1, 1);
    StaticText2 = TableGrid::CreateNotice(Panel5);
    // Memo1 is the box that DrawCell and GridResize use for the cell texts.
    Memo1 = new TMeasureBox(Panel5);

    PopupMenu1 = TableGrid::CreatePopupMenu(this, *StringGrid1, QStringLiteral("PopupMenu1"));
    auto item = [this](const QString& name, const QString& text, const QKeySequence& key) {
        return TableGrid::AddMenuItem(*PopupMenu1, *StringGrid1, name, text, key);
    };
    // Ins adds and Ctrl+Del deletes, through the popup menu's shortcuts.
    N2 = item(QStringLiteral("N2"), QStringLiteral("Новая строка"), QKeySequence(Qt::Key_Insert));
    N1 = item(QStringLiteral("N1"), QStringLiteral("Изменить..."), QKeySequence());
    PopupMenu1->addSeparator();
    N3 = item(QStringLiteral("N3"), QStringLiteral("Удалить..."), QKeySequence(Qt::CTRL | Qt::Key_Delete));

    connect(Button1, &QPushButton::clicked, this, &TfrmEditStUnit41::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TfrmEditStUnit41::Button2Click);
    connect(SpeedButton18, &QToolButton::clicked, this, &TfrmEditStUnit41::SpeedButton18Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TfrmEditStUnit41::SpeedButton7Click);
    connect(SpeedButton12, &QToolButton::clicked, this, &TfrmEditStUnit41::SpeedButton12Click);
    connect(SpeedButton19, &QToolButton::clicked, this, &TfrmEditStUnit41::SpeedButton19Click);
    connect(SpeedButton47, &QToolButton::clicked, this, &TfrmEditStUnit41::SpeedButton47Click);
    // Menu items and tool buttons share their slots, so both pass the same loadedWhole_ and row
    // checks.
    connect(N2, &QAction::triggered, this, &TfrmEditStUnit41::SpeedButton18Click);
    connect(N1, &QAction::triggered, this, &TfrmEditStUnit41::SpeedButton7Click);
    connect(N3, &QAction::triggered, this, &TfrmEditStUnit41::SpeedButton12Click);
    // The edit button's enabled state already combines "file loaded" with "there are rows", so a
    // double click on an empty or unloaded grid does nothing.
    connect(StringGrid1, &StringGrid::CellDoubleClicked, this, [this](int, int) {
        if (SpeedButton7->isEnabled()) SpeedButton7Click();
    });
    // Wrapped heights depend on column widths. Clearing the flag makes FormActivate measure the
    // rows again.
    connect(StringGrid1, &StringGrid::ColumnResized, this, [this](int, int) { rowsMeasured_ = false; });
    // If StringGrid1KeyDown throws, Guarded catches the exception and handled stays as the grid
    // set it.
    connect(StringGrid1, &StringGrid::KeyPressed, this, [this](int key, Qt::KeyboardModifiers mods, bool& handled) {
        Guarded([&] { handled = StringGrid1KeyDown(key, mods); });
    });

    // Lay the hidden window out now, so the grid's client width is known to the column widths.
    TableGrid::LayOutNow(*form);
    // The outer layout goes first, so Panel5 has its size before its own column is laid out.
    TableGrid::LayOutNow(*column);
}

// --- Level, kind and places ------------------------------------------------------------------

int TfrmEditStUnit41::Level() const
{
    // Read from choice_ at every call, so a level changed in the research dialog applies to the
    // next command.
    return choice_->ChosenLevel();
}

int TfrmEditStUnit41::Kind() const
{
    return choice_->ChosenKind();
}

QString TfrmEditStUnit41::PlaceName(int placeID) const
{
    // Level 0 takes the regions file; any other level takes the federal parts file.
    const QString file = Level() == 0 ? DataFiles::RegionsFile : DataFiles::FederalPartsFile;
    // The file is read at each call. PreFillRec reads it once for the whole list instead.
    return DataFiles::ReadPlaces(DataFiles::PathOf(file)).Name(placeID);
}

// --- Loading, filling and saving ----------------------------------------------------------------

void TfrmEditStUnit41::PreFillRec(int ResearchID)
{
    this->ResearchID = ResearchID;
    // Record 0 is the placeholder. It must be added before loading so that record i lines up with
    // grid row i.
    MesList->Add();
    // Kept so that SaveRecs writes to the same file the lines came from.
    path_ = DataFiles::PathOf(DataFiles::MeasurementsFile);
    // When the delimiter check fails, nothing is loaded. FillRec then shows the notice and
    // SetEditControls disables every command.
    loadedWhole_ = DataFiles::CheckDelimiter();
    if (loadedWhole_) {
        const DataFiles::LoadResult r = DataFiles::LoadMeasurements(path_, ResearchID, *MesList);
        // A partial read throws instead of showing an incomplete list that could later be saved
        // over the full one.
        if (!r.Complete) throw EConvertError(r.Error);
        // The version as read. SaveUnlessChangedElsewhere compares it with the file to detect
        // changes made by another program.
        version_ = r.Version;
        // One reading of the reference file names every measurement.
        if (MesList->Count() > 1) {
            const QString file = Level() == 0 ? DataFiles::RegionsFile : DataFiles::FederalPartsFile;
            const DataFiles::PlaceIndex places = DataFiles::ReadPlaces(DataFiles::PathOf(file));
            for (int i = 1; i < MesList->Count(); ++i) {
                OResearches::TUnits& m = MesList->Items(i);
                m.Name = places.Name(m.Ref2);
            }
        }
    }
    // This runs even when nothing was loaded, so the grid still shows the notice.
    FillRec();
}

void TfrmEditStUnit41::FillRec()
{
    // The texts change here, so any measured heights no longer fit.
    rowsMeasured_ = false;
    TableGrid::ClearRows(*StringGrid1, *StaticText2, width());
    const int count = MesList->Count();
    // Only the placeholder is present: the notice is shown, and add, auto-fill and clear are still
    // left to loadedWhole_.
    if (count <= 1) {
        TableGrid::ShowNotice(*StaticText2);
        SetEditControls(false);
        return;
    }
    // Row 0 is the heading and rows 1..count−1 are the records, so count rows are needed.
    StringGrid1->SetRowCount(count);
    const bool numeric = Kind() != 0;
    const QString yes = QStringLiteral("Истина"), no = QStringLiteral("Ложь");
    // The texts as the file writes them, which are the regional forms.
    const QList<DataFiles::MeasurementTexts> texts = DataFiles::FormatMeasurements(*MesList);
    for (int i = 1; i < count; ++i) {
        const OResearches::TUnits& m = MesList->Items(i);
        // FormatMeasurements has one entry for each measurement and none for the placeholder, so
        // record i takes texts[i − 1].
        const DataFiles::MeasurementTexts& t = texts[i - 1];
        StringGrid1->SetCell(0, i, QString::number(i));
        StringGrid1->SetCell(1, i, m.Name);
        StringGrid1->SetCell(2, i, t.Date);
        StringGrid1->SetCell(3, i, t.Time);
        // For a non-numeric kind, Value 0 shows "Истина" and any other value shows "Ложь"; for
        // example, 1 shows "Ложь".
        StringGrid1->SetCell(4, i, numeric ? t.Value : m.Value == 0 ? yes : no);
    }
    SetEditControls(true);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetRow(1);
    StringGrid1->SetCol(1);
    // This measures the new texts and sets rowsMeasured_ again.
    if (AppConfig->WordWrap) GridResize();
}

void TfrmEditStUnit41::SetEditControls(bool hasRecords)
{
    // Add, auto-fill and clear need only a loaded file. Edit and delete also need at least one
    // record.
    for (QToolButton* b : {SpeedButton18, SpeedButton19, SpeedButton47}) b->setEnabled(loadedWhole_);
    N2->setEnabled(loadedWhole_);
    for (QToolButton* b : {SpeedButton7, SpeedButton12}) b->setEnabled(loadedWhole_ && hasRecords);
    N1->setEnabled(loadedWhole_ && hasRecords);
    N3->setEnabled(loadedWhole_ && hasRecords);
}

bool TfrmEditStUnit41::SaveRecs()
{
    // The delimiter is checked again at save time. A false result keeps the window open through
    // Button1Click.
    if (!loadedWhole_ || !DataFiles::CheckDelimiter()) return false;
    // Level and kind are read before the save; MeasurementsSaved receives them afterwards.
    const int level = Level(), kind = Kind();
    // A failure leaves the old file as it was and the list modified, so OK can try again.
    const DataFiles::SaveOutcome outcome =
        DataFiles::SaveUnlessChangedElsewhere(path_, version_, [this](DataFiles::FileVersion* version) {
            // SaveMeasurements receives the version pointer that SaveUnlessChangedElsewhere passes
            // in.
            DataFiles::SaveMeasurements(path_, ResearchID, *MesList, version);
        });
    // Kept and Failed leave MesList modified and the window open, so OK can be pressed again.
    if (outcome == DataFiles::SaveOutcome::Kept || outcome == DataFiles::SaveOutcome::Failed) return false;
    if (outcome == DataFiles::SaveOutcome::Dropped) {
        // The other program's lines stand; the window shows them and stays open.
        delete MesList;
        MesList = new TOResearches(this);
        // PreFillRec adds the placeholder again and reloads, so the user's unsaved changes are
        // discarded.
        PreFillRec(ResearchID);
        return false;
    }
    // Any other outcome counts as written.
    MesList->Modified = false;
    choice_->MeasurementsSaved(level, kind);
    return true;
}

// --- Grid set-up and widths ----------------------------------------------------------------------

void TfrmEditStUnit41::SetGridParams()
{
    // Five columns: number, name, date, time, value. kWidthFactors has one factor for each.
    StringGrid1->SetColCount(5);
    ReadUserSettings();
    if (AppConfig->WordWrap) GridResize();
    const QStringList headings{QStringLiteral("№"), QStringLiteral("Наименование"), QStringLiteral("Дата"),
                               QStringLiteral("Время"), QStringLiteral("Значение")};
    for (int c = 0; c < headings.size(); ++c) StringGrid1->SetCell(c, 0, headings[c]);
}

void TfrmEditStUnit41::ReadUserSettings()
{
    rowsMeasured_ = false;
    // A non-empty result from ReadColumnWidths counts as a failure and is only reported; the grid
    // keeps whatever widths it has.
    if (!TableGrid::ReadColumnWidths(*StringGrid1, kSection, kWidthFactors).isEmpty())
        Dialogs::Error(QStringLiteral("Ошибка чтения файла конфигурации."));
}

void TfrmEditStUnit41::SaveUserSettings()
{
    // As in reading, a non-empty result is the failure case.
    if (!TableGrid::SaveColumnWidths(*StringGrid1, kSection).isEmpty())
        Dialogs::Error(QStringLiteral("Ошибка записи файла конфигурации."));
}

void TfrmEditStUnit41::GridResize()
{
    // The last column, the value, is measured too.
    TableGrid::GridResize(*StringGrid1, *Memo1, StringGrid1->ColCount() - 1);
    // This flag is cleared by FillRec, by ReadUserSettings and by any column resize.
    rowsMeasured_ = true;
}

void TfrmEditStUnit41::FormActivate()
{
    TableGrid::ApplyBackground(*StaticText2);
    // All three conditions must hold. Otherwise every setting is applied again and, with word wrap
    // on, the rows are measured again.
    if (AppConfig->WordWrap && rowsMeasured_ && StringGrid1->DefaultRowHeight() == AppConfig->RowHeight) {
        // Nothing the heights depend on has changed since they were measured (measuring thousands
        // of rows takes a while), so they stay: only the colours and lines are set.
        StringGrid1->SetColor(ColorToQColor(AppConfig->Bgc5));
        StringGrid1->SetGridLines(AppConfig->GLines, AppConfig->VLines);
        return;
    }
    TableGrid::ApplySettings(*StringGrid1);
    if (AppConfig->WordWrap) GridResize();
}

// --- Commands ----------------------------------------------------------------------------------------

void TfrmEditStUnit41::EditMeasurement(bool isNew, int row)
{
    // Level 0 decides both the dialog's title and whether it lists regions or federal parts.
    const bool regional = Level() == 0;
    TfrmEditForm3 dialog(choice_, this);
    dialog.setWindowTitle(QString(regional ? QStringLiteral("Регион") : QStringLiteral("Федеральный округ")) +
                          (isNew ? QStringLiteral(" (добавление)") : QString()));
    dialog.FillRec(isNew);
    const bool numeric = Kind() != 0;
    int placeID = 0;
    TDateTime date = 0, time = 0;
    bool fromCells = false;
    // Only a real data row serves as the template. With an empty grid, row is 0 and the dialog
    // keeps its defaults with the current moment.
    if (row >= 1 && row < StringGrid1->RowCount()) {
        const QString value = StringGrid1->Cell(4, row);
        if (numeric) dialog.ComboBox1->setEditText(value);
        else if (!isNew) dialog.ComboBox1->setCurrentIndex(value == QStringLiteral("Истина") ? 0 : 1);
        // If either the date or the time text fails to parse, both come from the current moment
        // instead.
        fromCells = Regional::TryStrToDate(StringGrid1->Cell(2, row), date) &&
                    Regional::TryStrToTime(StringGrid1->Cell(3, row), time);
        // MesList record row is grid row row, so its Ref2 is the place shown in that row.
        placeID = MesList->Items(row).Ref2;
    }
    if (!fromCells) {
        const TDateTime now = Regional::Now();
        // For example, now = 45000.75 gives date 45000 and time 0.75.
        date = std::floor(now);
        time = now - date;
    }
    dialog.DateTimePicker1->SetDate(date);
    dialog.DateTimePicker2->SetTime(time);
    if (regional) dialog.FillRegions(placeID);
    else dialog.FillFOs(placeID);
    // Any result other than erChanged leaves MesList as it was.
    if (dialog.Execute() != erChanged) return;

    // Everything is worked out before the list changes, so a failure changes nothing.
    double value = 0;
    if (!dialog.TryValue(value)) return;  // OK has refused such a value already
    const QString name = PlaceName(dialog.SelectedID);
    if (isNew) {
        // For example, with MaxID 7 the new record is appended and gets ID 8.
        MesList->MaxID = MesList->MaxID + 1;
        MesList->Add();
        // The appended record is the last one, so its row is Count − 1.
        row = MesList->Count() - 1;
    }
    OResearches::TUnits& m = MesList->Items(row);
    if (isNew) {
        m.ID = MesList->MaxID;
        m.Ref1 = ResearchID;
    }
    m.Name = name;
    m.Ref2 = dialog.SelectedID;
    m.Date = dialog.DateTimePicker1->Date();
    m.Time = dialog.DateTimePicker2->Time();
    m.Value = value;
    MesList->Modified = true;
    // The whole grid is rebuilt from MesList, numbering included.
    FillRec();
}

void TfrmEditStUnit41::SpeedButton18Click()
{
    Guarded([this] {
        if (!loadedWhole_) return;
        // The current row is the template of the new measurement.
        EditMeasurement(true, StringGrid1->RowCount() < 2 ? 0 : StringGrid1->Row());
    });
}

void TfrmEditStUnit41::SpeedButton7Click()
{
    Guarded([this] {
        // At least one data row is needed, since row 0 is the heading.
        if (!loadedWhole_ || StringGrid1->RowCount() < 2) return;
        EditMeasurement(false, StringGrid1->Row());
    });
}

void TfrmEditStUnit41::SpeedButton12Click()
{
    Guarded([this] {
        if (!loadedWhole_ || StringGrid1->RowCount() < 2) return;
        if (!TableGrid::ConfirmDelete()) return;
        // The grid's current row is also the record's index in MesList.
        MesList->Delete(StringGrid1->Row());
        FillRec();
        if (AppConfig->WordWrap && !rowsMeasured_) GridResize();  // FillRec has measured them
        MesList->Modified = true;
    });
}

void TfrmEditStUnit41::SpeedButton19Click()
{
    Guarded([this] {
        // Auto-fill works only at level 0, from the regions file.
        if (!loadedWhole_ || Level() != 0) return;
        const DataFiles::PlaceIndex places = DataFiles::ReadPlaces(DataFiles::PathOf(DataFiles::RegionsFile));
        // If there is no regions file, nothing is added.
        if (!places.Exists()) return;
        const TDateTime now = Regional::Now();
        const TDateTime date = std::floor(now);
        // Values rise by 20 in the file's order: the first line gets 100, the third 140.
        int k = 0;
        for (const DataFiles::PlaceIndex::Line& l : places.Lines()) {
            // A bad ID stops here; the measurements added so far stay in the list.
            const int placeID = l.IdOk ? l.ID : Regional::StrToInt(l.IdText);
            // Each line gets its own new ID. All share the same date and time, taken once before
            // the loop.
            MesList->MaxID = MesList->MaxID + 1;
            MesList->Modified = true;
            MesList->Add();
            OResearches::TUnits& m = MesList->Items(MesList->Count() - 1);
            m.Name = l.Name;
            m.ID = MesList->MaxID;
            m.Ref1 = ResearchID;
            m.Ref2 = placeID;
            m.Date = date;
            m.Time = now - date;
            m.Value = 100 + 20 * k++;
        }
        FillRec();
    });
}

void TfrmEditStUnit41::SpeedButton47Click()
{
    Guarded([this] {
        if (!loadedWhole_) return;
        // The records are deleted from the last one down to 1, so each index is still valid and
        // the placeholder at 0 stays.
        for (int i = MesList->Count() - 1; i >= 1; --i) MesList->Delete(i);
        MesList->Modified = true;
        FillRec();
    });
}

void TfrmEditStUnit41::Button1Click()
{
    Guarded([this] {
        // When there are no changes, OK closes without writing anything.
        if (MesList->Modified && !SaveRecs()) return;  // the window stays open
        // OK closes with 2 and Cancel with 3; exec() returns these codes to the caller.
        done(2);
    });
}

void TfrmEditStUnit41::Button2Click()
{
    done(3);
}

// --- Keys, activation and closing ----------------------------------------------------------------

bool TfrmEditStUnit41::FormKeyDown(int key, Qt::KeyboardModifiers shift)
{
    // The modifiers are compared exactly, so Ctrl+Shift+End does not count as Ctrl+End.
    const Qt::KeyboardModifiers held = TRecordDialog::HeldModifiers(shift);
    if (key == Qt::Key_End && held == Qt::ControlModifier) {
        // Ctrl+End is OK and Esc is Cancel, from any control, because the application-wide filter
        // routes keys here.
        Button1Click();
        return true;
    }
    if (key == Qt::Key_Escape) {
        Button2Click();
        return true;
    }
    return false;
}

bool TfrmEditStUnit41::StringGrid1KeyDown(int key, Qt::KeyboardModifiers shift)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    const Qt::KeyboardModifiers held = TRecordDialog::HeldModifiers(shift);
    if (held != Qt::ControlModifier) return false;
    // Ctrl+Enter is consumed even when there is nothing to edit.
    if (StringGrid1->RowCount() > 1 && SpeedButton7->isEnabled()) SpeedButton7Click();
    return true;
}

void TfrmEditStUnit41::done(int result)
{
    // FormClose: the measurements are saved by OK only.
    if (AppConfig->AutoSave) SaveUserSettings();
    // OK, Cancel and reject all end here, so the column widths are saved on every close when
    // AutoSave is on.
    QDialog::done(result);
}

void TfrmEditStUnit41::reject()
{
    // Closing by the window system or by QDialog's own Esc handling takes the same path as Cancel.
    Button2Click();
}

void TfrmEditStUnit41::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // This runs after the base class's show handling.
    CentreOnScreen(*this, event);
    // The grid's keys (Ins, Ctrl+Enter, Ctrl+Del) work from the start, not OK's Enter.
    if (!event->spontaneous()) StringGrid1->setFocus();
}

void TfrmEditStUnit41::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // FormActivate runs only when the window becomes active, not when it loses activation. Guarded
    // catches its exceptions.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Guarded([this] { FormActivate(); });
}

bool TfrmEditStUnit41::eventFilter(QObject* watched, QEvent* event)
{
    // PreviewKey's result decides whether the key event stops here or goes on to its target.
    return TRecordDialog::PreviewKey(*this, watched, event,
                                     [this](const QKeyEvent& ke) { return FormKeyDown(ke.key(), ke.modifiers()); });
}
