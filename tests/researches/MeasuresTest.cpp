// The measurements window: loading, the grid, the edit commands, and a save that loses no line.
#include "MeasuresTestFixture.h"

#include "../platform/Faults.h"
#include "RegisterFixture.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <sys/stat.h>

namespace {

using MeasuresTest = MeasuresFixture;

// Three lines of research 2 with IDs 1 to 3, places 1 to 3 and values 1.5, 2 and 3; the
// expectations below read the fields as ID, research, place, date, time and value.
const QStringList ResearchTwo{u"1;2;1;01.02.2005;10:00:00;1.5"_s, u"2;2;2;02.02.2005;11:00:00;2"_s,
                              u"3;2;3;03.02.2005;12:00:00;3"_s};

TEST_F(MeasuresTest, SaveKeepsEveryOtherLineByteForByteThenTheResearchsLines)
{
    // WritePlaces supplies the names shown in column 1; for a regional research place 1 shows as
    // Алтай, 2 as Тыва and 3 as Бурятия.
    WritePlaces();
    // Researches 1, 2 and 3 mixed, a comment, and another research's line in another format.
    const QByteArray first = "1;1;1;01.01.2005;10:00:00;5\r\n# \xe7\xe0\xec\xe5\xf2\xea\xe0\r\n";
    // The 31.02.2005 date, the "1,5" value, the "007" place and the short time belong to other
    // researches and are never converted, so they must come back unchanged.
    const QByteArray second = "2;3;2;01.01.2005;10:00:00;7\r\n2;1;3;31.02.2005;10:00:00;1,5\r\n"
                              "3;3;007;1.1.2005;10:00;8\r\n";
    // The research's two lines are interleaved with the other lines, so the save has to pull them
    // out and put them back somewhere without disturbing the rest.
    TestSupport::WriteBytes(DataPath(u"ksMesurements.txt"_s), "1;2;1;01.02.2005;10:00:00;1.5\r\n" + first +
                                                                   "2;2;2;02.02.2005;11:00:00;2\r\n" + second);
    // The expected file is every other line in its original order, followed by what is left of
    // research 2.
    const QByteArray others = first + second;
    TfrmEditStUnit41* w = Open(2);
    // Only research 2's lines are listed: place 1 is Алтай and place 2 is Тыва.
    EXPECT_EQ(Column(1), QStringList({u"Алтай"_s, u"Тыва"_s}));
    // The current row is row 1 (ID 1), so the remaining line keeps its ID 2 in the file even
    // though the grid renumbers its rows.
    w->SpeedButton12Click();  // the confirmation answers Yes
    w->Button1Click();
    EXPECT_EQ(MeasurementBytes(), others + "2;2;2;02.02.2005;11:00:00;2\r\n");
    EXPECT_FALSE(w->isVisible());
    // Closing with OK gives result 2, while Cancel gives 3 (see the next test).
    EXPECT_EQ(w->result(), 2);
    // One pair is recorded per save; its first member follows choice_.Level, which is 0 here and 1
    // in the place-names test.
    EXPECT_EQ(choice_.Saved, (QList<QPair<int, int>>{{0, 1}}));
}

TEST_F(MeasuresTest, OkWithoutChangeWritesNothingCancelDropsChanges)
{
    WritePlaces();
    WriteMeasurements(ResearchTwo);
    const QByteArray before = MeasurementBytes();
    // A rewrite would replace the file by a new one.
    const auto inode = [this] {
        struct stat st {};
        return ::stat(QFile::encodeName(DataPath(u"ksMesurements.txt"_s)).constData(), &st) == 0 ? st.st_ino : 0;
    };
    const auto old = inode();
    Open(2)->Button1Click();
    // An unchanged OK asks nothing and records no save.
    EXPECT_TRUE(dialogs_->Messages.isEmpty() && choice_.Saved.isEmpty());
    EXPECT_EQ(inode(), old);
    // window_ is the window that Open created; OK hides it.
    EXPECT_FALSE(window_->isVisible());

    TfrmEditStUnit41* w = Open(2);
    // Clears every row, so the Escape below has an unsaved change to drop.
    w->SpeedButton47Click();
    Key(w->StringGrid1, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // Escape cancels the window with result 3, and the cleared rows never reach the file.
    EXPECT_EQ(w->result(), 3);
    EXPECT_EQ(MeasurementBytes(), before);
}

TEST_F(MeasuresTest, ASaveOverAnotherWindowsLinesOfTheResearchAsksFirst)
{
    WritePlaces();
    WriteMeasurements(ResearchTwo + QStringList{u"1;3;1;01.02.2005;10:00:00;7"_s});
    // A second window on the same research, as another copy of the program would have it.
    TfrmEditStUnit41 other(&choice_);
    other.PreFillRec(2);
    TfrmEditStUnit41* w = Open(2);
    // Lines of another research changed meanwhile do not count; this window's save asks nothing.
    TestSupport::WriteBytes(DataPath(u"ksMesurements.txt"_s), MeasurementBytes() + "2;3;2;01.02.2005;10:00:00;8\r\n");
    Grid().SetRow(1);
    w->SpeedButton12Click();
    w->Button1Click();
    // The one message is the delete confirmation; no Question box means no conflict was detected.
    EXPECT_TRUE(dialogs_->Messages.size() == 1 && dialogs_->Count(Dialogs::Box::Question) == 0);
    const QByteArray saved = MeasurementBytes();

    // The other window's lines of the research are no longer the file's: «Отмена» keeps its
    // change unsaved, «Нет» drops it and shows the file's lines; the file stays as it was.
    other.StringGrid1->SetRow(3);
    other.SpeedButton12Click();
    // The first conflict question is answered Cancel and the second No.
    dialogs_->AskAnswers = {Dialogs::Answer::Cancel, Dialogs::Answer::No};
    // Cancel leaves the save undone and the change pending.
    EXPECT_FALSE(other.SaveRecs());
    EXPECT_TRUE(other.MesList->Modified);
    EXPECT_TRUE(dialogs_->Messages.last().Text.startsWith(u"Файл "_s + DataPath(u"ksMesurements.txt"_s)));
    // No discards the change and reloads research 2 from the file.
    EXPECT_FALSE(other.SaveRecs());
    EXPECT_FALSE(other.MesList->Modified);
    // Count is one more than the number of lines held (compare 2 for one line in the auto-fill
    // test), so 3 means the two lines that w's save left.
    EXPECT_EQ(other.MesList->Count(), 3);
    EXPECT_EQ(MeasurementBytes(), saved);
    // Each of the two SaveRecs calls asked exactly once.
    EXPECT_EQ(dialogs_->Count(Dialogs::Box::Question), 2);
}

TEST_F(MeasuresTest, NewMeasurementTakesTheNextIdOfItsResearch)
{
    WritePlaces();
    // Research 1 already uses IDs up to 3 while research 2 stops at 2, so a file-wide maximum
    // would give 4 instead of 3.
    WriteMeasurements({u"1;1;1;01.01.2005;10:00:00;5"_s, u"2;1;1;01.01.2005;10:00:00;5"_s, u"3;1;1;01.01.2005;10:00:00;5"_s,
                       u"1;2;1;01.02.2005;10:00:00;1.5"_s, u"2;2;2;02.02.2005;11:00:00;2"_s});
    TfrmEditStUnit41* w = Open(2);
    // Row 2 (ID 2, place 2, 02.02.2005 11:00:00, value 2) becomes the template.
    Grid().SetRow(2);
    WhenDialog([](TfrmEditForm3& d) {
        // The current row is the template: its place, date, time and value are proposed.
        EXPECT_EQ(d.windowTitle(), u"Регион (добавление)"_s);
        EXPECT_EQ(d.ComboBox2->currentText(), u"Тыва"_s);
        EXPECT_EQ(d.ComboBox1->currentText(), u"2"_s);
        EXPECT_EQ(Regional::DateToStr(d.DateTimePicker1->Date()), u"02.02.2005"_s);
        EXPECT_EQ(Regional::TimeToStr(d.DateTimePicker2->Time()), u"11:00:00"_s);
        // Place index 2 is the third place, Бурятия, and -0.25 is the value, which gives the new
        // line "3;2;3;…".
        Answer(2, u"-0.25"_s)(d);
    });
    w->SpeedButton18Click();
    EXPECT_EQ(Column(1).last(), u"Бурятия"_s);
    w->Button1Click();
    // The date and time come from the template, and the new ID is 3.
    EXPECT_EQ(Measurements().last(), u"3;2;3;02.02.2005;11:00:00;-0.25"_s);
}

TEST_F(MeasuresTest, LogicalValuesShowTrueOnlyForZero)
{
    WritePlaces();
    // Kind 0 makes values logical: 0 shows as Истина and anything else as Ложь.
    choice_.Kind = 0;
    WriteMeasurements({u"1;4;1;01.02.2005;10:00:00;0"_s, u"2;4;2;01.02.2005;10:00:00;1"_s, u"3;4;3;01.02.2005;10:00:00;100"_s});
    TfrmEditStUnit41* w = Open(4);
    EXPECT_EQ(Column(4), QStringList({u"Истина"_s, u"Ложь"_s, u"Ложь"_s}));
    Grid().SetRow(3);
    // Stays -1 unless the dialog actually opens.
    int shown = -1;
    WhenDialog([&shown](TfrmEditForm3& d) {
        EXPECT_EQ(d.windowTitle(), u"Регион"_s);
        shown = d.ComboBox1->currentIndex();
        // Button2 closes the dialog without changing anything.
        d.Button2->click();
    });
    w->SpeedButton7Click();
    // Row 3 holds 100, shown as Ложь, which is entry 1 of the combo.
    EXPECT_EQ(shown, 1);
    // The kind is read at each refill.
    choice_.Kind = 1;
    w->FillRec();
    EXPECT_EQ(Column(4), QStringList({u"0"_s, u"1"_s, u"100"_s}));
}

TEST_F(MeasuresTest, AutoFillAddsEveryRegionForARegionalResearchOnly)
{
    WritePlaces();
    // The single line is ID 4, place 2, of research 6.
    WriteMeasurements({u"4;6;2;01.02.2005;10:00:00;9"_s});
    TfrmEditStUnit41* w = Open(6);
    choice_.Level = 1;
    // At level 1 the button adds nothing, so Count stays 2 (one line) and nothing is marked
    // modified.
    w->SpeedButton19Click();
    EXPECT_EQ(w->MesList->Count(), 2);
    EXPECT_FALSE(w->MesList->Modified);
    choice_.Level = 0;
    const TDateTime before = Regional::Now();
    // At level 0 one line is added for each of the three regions, even though place 2 already has
    // a line.
    w->SpeedButton19Click();
    ASSERT_EQ(w->MesList->Count(), 5);
    for (int i = 2; i <= 4; ++i) {
        const OResearches::TUnits& m = w->MesList->Items(i);
        // For i = 2 the line is ID 5 (next after 4), place 1, value 100; for i = 4 it is ID 7,
        // place 3, value 140.
        EXPECT_TRUE(m.ID == i + 3 && m.Ref1 == 6 && m.Ref2 == i - 1 && m.Value == 100 + 20 * (i - 2)) << i;
        // The added lines are stamped with the current date and time, allowed 5 seconds of drift.
        EXPECT_NEAR(m.Date + m.Time, before, 1.0 / 86400 * 5);
    }
    EXPECT_EQ(Column(1), QStringList({u"Тыва"_s, u"Алтай"_s, u"Тыва"_s, u"Бурятия"_s}));
    EXPECT_TRUE(w->MesList->Modified);
}

TEST_F(MeasuresTest, ClearThenAddGivesRowOneAndSavesIt)
{
    WritePlaces();
    WriteMeasurements(ResearchTwo);
    TfrmEditStUnit41* w = Open(2);
    w->SpeedButton47Click();
    // Only the header row remains.
    EXPECT_EQ(Grid().RowCount(), 1);
    EXPECT_TRUE(w->StaticText2->isVisible());
    // With no row, Edit, Delete and their menu items are disabled, so they cannot act on the
    // header.
    EXPECT_FALSE(w->SpeedButton7->isEnabled() || w->SpeedButton12->isEnabled() || w->N1->isEnabled() || w->N3->isEnabled());
    WhenDialog([](TfrmEditForm3& d) {
        // No template: nothing preselected.
        EXPECT_EQ(d.ComboBox2->currentIndex(), -1);
        // Index 0 is place 1.
        Answer(0, u"4.5"_s)(d);
    });
    w->SpeedButton18Click();
    EXPECT_EQ(Column(0), QStringList({u"1"_s}));
    EXPECT_TRUE(w->SpeedButton7->isEnabled() && !w->StaticText2->isVisible());
    w->Button1Click();
    ASSERT_EQ(Measurements().size(), 1);
    // The new ID is 4 rather than 1, because clearing IDs 1 to 3 does not lower the next ID.
    EXPECT_TRUE(Measurements()[0].startsWith(u"4;2;1;"_s) && Measurements()[0].endsWith(u";4.5"_s));
}

TEST_F(MeasuresTest, DeletingRowThreeOfFiveRenumbersTheRest)
{
    WritePlaces();
    QStringList lines;
    // IDs 1 to 5 with values 10 to 50.
    for (int i = 1; i <= 5; ++i) lines << u"%1;2;1;01.02.2005;10:00:00;%2"_s.arg(i).arg(i * 10);
    WriteMeasurements(lines);
    TfrmEditStUnit41* w = Open(2);
    Grid().SetRow(3);
    // The first delete is refused and the second confirmed.
    dialogs_->ConfirmAnswers = {false, true};
    w->SpeedButton12Click();
    // The refused delete keeps 5 rows plus the header.
    EXPECT_EQ(Grid().RowCount(), 6);
    w->SpeedButton12Click();
    EXPECT_EQ(dialogs_->Texts().last(), u"Запись будет удалена.\nПодтвердите ваши намерения?"_s);
    // Column 0 numbers the rows again (1 to 4), while the values show that the line with 30 is the
    // one removed.
    EXPECT_EQ(Column(0), QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(Column(4), QStringList({u"10"_s, u"20"_s, u"40"_s, u"50"_s}));
    // After the delete the selection goes back to row 1.
    EXPECT_EQ(Grid().Row(), 1);
    // MaxID stays 5, so the next new line does not reuse an ID.
    EXPECT_EQ(w->MesList->MaxID, 5);
}

TEST_F(MeasuresTest, RightClickPopsTheMenuAtTheMouseAndItsItemsActOnTheRow)
{
    WritePlaces();
    WriteMeasurements(ResearchTwo);
    TfrmEditStUnit41* w = Open(2);
    StringGrid& g = Grid();
    // The point is in viewport coordinates, in column 1 of row 2.
    const QPoint onRow2 = g.CellRect(1, 2).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, onRow2, g.viewport()->mapToGlobal(onRow2));
    QApplication::sendEvent(g.viewport(), &menu);
    ASSERT_TRUE(w->PopupMenu1->isVisible());
    // The point is the viewport's, so the menu stands at the mouse, not off by the grid's frame.
    EXPECT_EQ(w->PopupMenu1->pos(), g.viewport()->mapToGlobal(onRow2));
    w->PopupMenu1->hide();
    // N3 deletes the current row; row 2 holds the value 2, so 1.5 and 3 remain.
    g.SetRow(2);
    dialogs_->ConfirmAnswers = {true};
    w->N3->trigger();
    EXPECT_EQ(Column(4), QStringList({u"1.5"_s, u"3"_s}));
}

TEST_F(MeasuresTest, PlaceNamesThroughTheReferenceFileOfTheLevel)
{
    // ID 1 appears twice here, and place 2 is Тыва.
    WriteData(u"ksRegions.txt"_s, {u"1;Алтай"_s, u"1;Второй Алтай"_s, u"2;Тыва"_s});
    // Place 99 has no name in the file.
    WriteMeasurements({u"1;2;99;01.02.2005;10:00:00;1"_s, u"2;2;1;01.02.2005;10:00:00;2"_s, u"3;2;2;01.02.2005;10:00:00;3"_s});
    TfrmEditStUnit41* w = Open(2);
    // The first line wins for a duplicated ID; a place in neither file has no name.
    EXPECT_EQ(Column(1), QStringList({QString(), u"Алтай"_s, u"Тыва"_s}));
    // A federal research without a districts file: no names, the places kept.
    choice_.Level = 1;
    // Destroys the first window so that Open builds a new one that reads level 1.
    window_.reset();
    w = Open(2);
    EXPECT_EQ(Column(1), QStringList({QString(), QString(), QString()}));
    Grid().SetRow(3);
    // Row 3 is ID 3; the place-99 line is kept in the file although it has no name.
    w->SpeedButton12Click();
    w->Button1Click();
    EXPECT_EQ(Measurements(), QStringList({u"1;2;99;01.02.2005;10:00:00;1"_s, u"2;2;1;01.02.2005;10:00:00;2"_s}));
    // The save is recorded with level 1.
    EXPECT_EQ(choice_.Saved, (QList<QPair<int, int>>{{1, 1}}));
}

TEST_F(MeasuresTest, ColumnWidthsFromSectionSg4)
{
    // Resizes the grid to a client width of 500 and then re-reads the stored widths for columns 0
    // to 4.
    auto widths = [this] {
        Grid().resize(500 + Grid().width() - Grid().ClientWidth(), Grid().height());
        window_->ReadUserSettings();
        QList<int> w;
        for (int c = 0; c < 5; ++c) w << Grid().ColWidth(c);
        return w;
    };
    Open(1);
    EXPECT_EQ(widths(), QList<int>({10, 10, 50, 150, 150}));
    // Section sg4 belongs to this window; cw4 sets only column 4.
    WriteIni({u"[sg4]"_s, u"cw4=120"_s});
    EXPECT_EQ(widths(), QList<int>({10, 10, 50, 150, 120}));
    // Reading the widths shows no message.
    EXPECT_TRUE(dialogs_->Messages.isEmpty());
    // With autosave the close writes the widths, whichever way the window closes.
    AppConfig->AutoSave = true;
    // Button2 is Cancel, and with AutoSave on the widths are still written.
    Grid().SetColWidth(1, 222);
    window_->Button2Click();
    // cw4=120 survives because the whole width set is written back, not only the changed column.
    const QStringList ini = TestSupport::ReadAnsiLines(appDir_ + u"tvk.ini"_s);
    EXPECT_TRUE(ini.contains(u"cw1=222"_s) && ini.contains(u"cw4=120"_s)) << ini.join(u'|').toStdString();
}

TEST_F(MeasuresTest, CtrlEnterEditsOnlyRowsEnterAloneNothing)
{
    WritePlaces();
    int opened = 0;
    auto watch = [&opened] { WhenDialog([&opened](TfrmEditForm3& d) { ++opened; d.Button2->click(); }); };
    // With no measurements file the grid is empty and StaticText2 shows.
    TfrmEditStUnit41* w = Open(2);  // no file: an empty window
    EXPECT_TRUE(w->StaticText2->isVisible());
    Key(w->StringGrid1, Qt::Key_Return, Qt::ControlModifier);
    // Lets any queued dialog run before the count is checked.
    QApplication::processEvents();
    EXPECT_EQ(opened, 0);

    WriteMeasurements(ResearchTwo);
    window_.reset();
    w = Open(2);
    watch();
    // Enter alone opens nothing; only Ctrl+Enter on a row opens the edit dialog.
    Key(w->StringGrid1, Qt::Key_Return);
    Key(w->StringGrid1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);
    // Ctrl+End is OK.
    Key(w->StringGrid1, Qt::Key_End, Qt::ControlModifier);
    // Result 2 is the OK result.
    EXPECT_EQ(w->result(), 2);
}

TEST_F(MeasuresTest, FailedSaveKeepsTheOldFileAndTheWindowOpen)
{
    WritePlaces();
    QStringList lines = ResearchTwo;
    // Twenty research-7 lines make the file long enough for a size limit of half its bytes to stop
    // the write partway.
    for (int i = 0; i < 20; ++i) lines << u"%1;7;1;01.02.2005;10:00:00;%1"_s.arg(i);
    WriteMeasurements(lines);
    const QByteArray before = MeasurementBytes();
    const QString file = DataPath(u"ksMesurements.txt"_s);
    // Each case names a failure, performs a save while it lasts, and then undoes it.
    struct Fault {
        const char* Name;
        std::function<void(TfrmEditStUnit41*)> Save;
        std::function<void()> Undo;
    };
    const QList<Fault> faults{
        {"read-only database folder and file",
         [&](TfrmEditStUnit41* w) { MessageWithReadOnlyFileAndDirectory(file, [w] { w->Button1Click(); }); }, [] {}},
        {"file replaced by a directory",
         [&](TfrmEditStUnit41* w) {
             // With a directory in the file's place, the save cannot write the file.
             QFile::remove(file);
             QDir().mkdir(file);
             w->Button1Click();
             EXPECT_TRUE(QFileInfo(file).isDir());
         },
         [&] { QDir().rmdir(file); TestSupport::WriteBytes(file, before); }},
        {"file-size limit reached mid-write", [&](TfrmEditStUnit41* w) { MessageUnderFileSizeLimit(rlim_t(before.size() / 2), [w] { w->Button1Click(); }); },
         [] {}},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.Name);
        dialogs_->Messages.clear();
        choice_.Saved.clear();
        // The row-1 delete below gives every case an unsaved change to write.
        TfrmEditStUnit41* w = Open(2);
        w->SpeedButton12Click();
        f.Save(w);
        // Exactly one error box per failed save.
        ASSERT_EQ(dialogs_->Count(Dialogs::Box::Error), 1);
        EXPECT_TRUE(dialogs_->Texts().last().startsWith(u"При сохранении данных произошла ошибка!\n"_s));
        // A failed save keeps the window open, keeps the change and records no save.
        EXPECT_TRUE(w->isVisible() && w->MesList->Modified && choice_.Saved.isEmpty());
        f.Undo();
        // The file is exactly as it was, so nothing was partly written over it.
        EXPECT_EQ(MeasurementBytes(), before);
        // Once the fault is gone, OK saves.
        w->Button1Click();
        EXPECT_FALSE(w->isVisible());
        // The retry writes all lines minus the deleted one.
        EXPECT_EQ(Measurements().size(), lines.size() - 1);
        // Puts the file back for the next case.
        TestSupport::WriteBytes(file, before);
    }
    EXPECT_EQ(CountLog(u"ОШИБКА! "_s), 2);  // the read-only folder took the log with it
}

TEST_F(MeasuresTest, LoadStoppedByABadLineThrows)
{
    WritePlaces();
    // The second research-2 line has 31.02.2005, an impossible date.
    WriteMeasurements({u"1;2;1;01.02.2005;10:00:00;1"_s, u"2;2;1;31.02.2005;10:00:00;1"_s});
    TfrmEditStUnit41 w(&choice_);
    // A bad date in one of the research's own lines aborts the load with an EConvertError.
    EXPECT_THROW(w.PreFillRec(2), EConvertError);
    // A bad ID only is reported and listed with ID 0.
    WriteMeasurements({u"x;2;1;01.02.2005;10:00:00;1"_s});
    TfrmEditStUnit41 again(&choice_);
    again.PreFillRec(2);
    // Items starts at 1; the line with the bad ID is listed with ID 0.
    EXPECT_EQ(again.MesList->Items(1).ID, 0);
    // One message: the access error followed by the conversion text.
    EXPECT_EQ(dialogs_->Texts(), QStringList({u"Ошибка доступа к файлу!\n'x' is not a valid integer value"_s}));
}

TEST_F(MeasuresTest, WordWrapMeasuresTheValueColumnTooAndKeepsHeightsOnActivation)
{
    WritePlaces();
    // Fifteen digits are too wide for a 40-pixel value column.
    WriteMeasurements({u"1;2;1;01.02.2005;10:00:00;123456789012345"_s, u"2;2;2;01.02.2005;10:00:00;1"_s});
    WriteIni({u"[sg4]"_s, u"cw0=30"_s, u"cw1=200"_s, u"cw2=90"_s, u"cw3=90"_s, u"cw4=40"_s});
    AppConfig->WordWrap = true;
    AppConfig->RowHeight = 20;
    TfrmEditStUnit41* w = Open(2);
    // Row 1 wraps to at least two lines; its height stays a whole number of 20-pixel lines.
    const int wrapped = Grid().RowHeight(1);
    EXPECT_GE(wrapped, 40);
    EXPECT_EQ(wrapped % 20, 0);
    EXPECT_EQ(Grid().RowHeight(2), 20);
    // Activation keeps the wrapped height rather than resetting it to one line.
    w->FormActivate();
    EXPECT_EQ(Grid().RowHeight(1), wrapped);
    AppConfig->RowHeight = 24;
    w->FormActivate();
    // The number of lines is kept while the line height changes, e.g. 40 / 20 * 24 = 48.
    EXPECT_EQ(Grid().RowHeight(1), wrapped / 20 * 24);
    EXPECT_EQ(Grid().RowHeight(2), 24);
}

TEST_F(MeasuresTest, EditStoresPlaceDateAndValueKeepingIdAndResearch)
{
    WritePlaces();
    // An ID-7 research-1 line comes first and must stay first, untouched.
    WriteMeasurements(QStringList{u"7;1;1;01.01.2005;10:00:00;5"_s} + ResearchTwo);
    TfrmEditStUnit41* w = Open(2);
    // Row 2 is ID 2 at Тыва.
    Grid().SetRow(2);
    WhenDialog([](TfrmEditForm3& d) {
        EXPECT_EQ(d.windowTitle(), u"Регион"_s);
        EXPECT_EQ(d.ComboBox2->currentText(), u"Тыва"_s);
        // Index 2 is Бурятия.
        d.ComboBox2->setCurrentIndex(2);
        d.MarkToSave();
        d.DateTimePicker1->setDate(QDate(2006, 3, 4));
        d.ComboBox1->setEditText(u"7.25"_s);
        d.Button1->click();
    });
    w->SpeedButton7Click();
    EXPECT_TRUE(w->MesList->Modified);
    EXPECT_EQ(Column(1), QStringList({u"Алтай"_s, u"Бурятия"_s, u"Бурятия"_s}));
    // Editing never changes MaxID.
    EXPECT_EQ(w->MesList->MaxID, 3);
    w->Button1Click();
    // ID 2 and research 2 are kept, the time 11:00:00 is kept, and place, date and value take the
    // new values.
    EXPECT_EQ(Measurements(), QStringList({u"7;1;1;01.01.2005;10:00:00;5"_s, ResearchTwo[0],
                                           u"2;2;3;04.03.2006;11:00:00;7.25"_s, ResearchTwo[2]}));
}

// A date before the year 100 (another program may write one) survives an edit of the time alone.
TEST_F(MeasuresTest, AnEarlyDateStaysWhenOnlyTheTimeIsChanged)
{
    WritePlaces();
    WriteMeasurements({u"1;2;1;01.01.0050;10:00:00;5"_s});
    TfrmEditStUnit41* w = Open(2);
    // Shown as it is in the file, four-digit year included.
    EXPECT_EQ(Column(2), QStringList({u"01.01.0050"_s}));
    WhenDialog([](TfrmEditForm3& d) {
        d.DateTimePicker2->setTime(QTime(11, 30));  // as the user would
        d.Button1->click();
    });
    w->SpeedButton7Click();
    w->Button1Click();
    // The year-50 date is written back unchanged.
    EXPECT_EQ(Measurements(), QStringList({u"1;2;1;01.01.0050;11:30:00;5"_s}));
}

// A new logical measurement starts as "Истина", whatever the template row shows.
TEST_F(MeasuresTest, LogicalAddStartsTrueWhateverTheTemplate)
{
    WritePlaces();
    choice_.Kind = 0;
    // The value 1 shows as Ложь.
    WriteMeasurements({u"1;4;2;01.02.2005;10:00:00;1"_s});
    TfrmEditStUnit41* w = Open(4);
    QString proposed;
    WhenDialog([&proposed](TfrmEditForm3& d) {
        proposed = d.ComboBox1->currentText();
        d.Button1->click();
    });
    w->SpeedButton18Click();
    EXPECT_EQ(proposed, u"Истина"_s);
    // The template row stays Ложь; the new row is Истина.
    EXPECT_EQ(Column(4), QStringList({u"Ложь"_s, u"Истина"_s}));
    w->Button1Click();
    // Истина is saved as 0; place, date and time come from the template and the ID is 2.
    EXPECT_EQ(Measurements().last(), u"2;4;2;01.02.2005;10:00:00;0"_s);
}

// Field 2 of every line is read to find the research's lines: another research's bad one keeps
// the window from opening.
TEST_F(MeasuresTest, AnotherResearchsFieldTwoNotAnIntegerStopsTheOpening)
{
    WritePlaces();
    // The second line belongs to "3x", not to research 2, yet its field 2 is still converted.
    WriteMeasurements({u"1;2;1;01.02.2005;10:00:00;1"_s, u"1;3x;1;01.02.2005;10:00:00;1"_s});
    TfrmEditStUnit41 w(&choice_);
    try {
        w.PreFillRec(2);
        ADD_FAILURE() << "opened";
    } catch (const EConvertError& e) {
        // The message names the text that failed.
        EXPECT_EQ(e.Message, u"'3x' is not a valid integer value"_s);
    }
}

// Level and kind count as 0 or other: level 2 is federal, kind 2 numeric.
TEST_F(MeasuresTest, LevelAndKindOtherThanZeroCountAsFederalAndNumeric)
{
    WritePlaces();
    choice_.Level = 2;
    choice_.Kind = 2;
    // Under level 2 place 2 is named Дальневосточный, as at level 1.
    WriteMeasurements({u"1;5;2;01.02.2005;10:00:00;0"_s});
    TfrmEditStUnit41* w = Open(5);
    EXPECT_EQ(Column(1), QStringList({u"Дальневосточный"_s}));
    // Kind 2 shows the value as a number, not as Истина or Ложь.
    EXPECT_EQ(Column(4), QStringList({u"0"_s}));
    QString title, proposed;
    QStringList items;
    bool editable = false;
    WhenDialog([&](TfrmEditForm3& d) {
        title = d.windowTitle();
        for (int i = 0; i < d.ComboBox2->count(); ++i) items << d.ComboBox2->itemText(i);
        editable = d.ComboBox1->isEditable();
        proposed = d.ComboBox1->currentText();
        // Index 0 is Сибирский and 3 is the value.
        Answer(0, u"3"_s)(d);
        // Cancels only if OK left the dialog open.
        if (d.isVisible()) d.Button2->click();  // OK refused
    });
    w->SpeedButton7Click();
    EXPECT_TRUE(editable);
    EXPECT_EQ(proposed, u"0"_s);
    EXPECT_EQ(title, u"Федеральный округ"_s);
    EXPECT_EQ(items, QStringList({u"Сибирский"_s, u"Дальневосточный"_s}));
    EXPECT_EQ(Column(1), QStringList({u"Сибирский"_s}));
    EXPECT_EQ(Column(4), QStringList({u"3"_s}));
    // Level 2 adds nothing, so Count stays 2.
    w->SpeedButton19Click();  // auto-fill is for regional researches only
    EXPECT_EQ(w->MesList->Count(), 2);
}

// From the register: "Измерения" opens the research's measurements under the level and kind the
// dialog shows; what they saved holds in the register even when the dialog is then cancelled.
class MeasuresFromRegister : public RegisterFixture {};

TEST_F(MeasuresFromRegister, SavedUnderANewLevelTheRegisterFollowsAlthoughTheDialogIsCancelled)
{
    // Federal district 1 is Сибирский and 2 is Дальневосточный.
    WriteData(u"ksFederalParts.txt"_s, {u"1;Сибирский;Новосибирск;"_s, u"2;Дальневосточный;Владивосток;"_s});
    // The register line is ID 3, name, level 0 and a fourth field 1; ComboBox1 below changes the
    // level field.
    WriteRegister({u"3;Население;0;1"_s});
    TfrmTableForm2* w = OpenRegister();
    Add(w, [](TfrmEditForm2& d) {
        // SpeedButton2 opens the measurements, so it is disabled for an entry that is not stored
        // yet.
        EXPECT_FALSE(d.SpeedButton2->isEnabled());
        Cancel(d);
    });
    // Level and kind can still be changed while the research has no measurements.
    Change(w, [](TfrmEditForm2& d) {
        EXPECT_TRUE(d.SpeedButton2->isEnabled() && d.ComboBox1->isEnabled());
        // This name is never saved, but the measurements window already shows it.
        d.Edit1->setText(u"Не сохранять"_s);
        // Index 1 is federal, so the measurements open under level 1.
        d.ComboBox1->setCurrentIndex(1);
        WhenMeasuresWindow([](TfrmEditStUnit41& m) {
            EXPECT_EQ(m.windowTitle(), u"Измерения: Не сохранять"_s);
            MeasuresFixture::WhenDialog([](TfrmEditForm3& e) {
                EXPECT_EQ(e.windowTitle(), u"Федеральный округ (добавление)"_s);
                // Index 1 is Дальневосточный, place 2, with the value 5.
                MeasuresFixture::Answer(1, u"5"_s)(e);
            });
            m.SpeedButton18Click();
            EXPECT_EQ(m.StringGrid1->Cell(1, 1), u"Дальневосточный"_s);
            m.Button1Click();
        });
        // Opens the measurements window, which runs the handler above.
        d.SpeedButton2->click();
        // Back from the window: the research has measurements now, so level and kind are locked.
        EXPECT_FALSE(d.ComboBox1->isEnabled() || d.ComboBox2->isEnabled());
        Cancel(d);
    });
    // The level reads 1 because the measurements were saved under it, while the name change was
    // cancelled.
    EXPECT_EQ(ReadRegister(), QStringList{u"3;Население;1;1"_s});
    const QStringList lines = ReadData(u"ksMesurements.txt"_s);
    ASSERT_EQ(lines.size(), 1);
    // ID 1, research 3, place 2, value 5.
    EXPECT_TRUE(lines[0].startsWith(u"1;3;2;"_s) && lines[0].endsWith(u";5"_s));

    // Measurements all removed: the lock is lifted when the window closes.
    Change(w, [](TfrmEditForm2& d) {
        // Clears every line and saves, which leaves the research with no measurements.
        WhenMeasuresWindow([](TfrmEditStUnit41& m) { m.SpeedButton47Click(); m.Button1Click(); });
        d.SpeedButton2->click();
        // With no measurements left, level and kind can be changed again.
        EXPECT_TRUE(d.ComboBox1->isEnabled() && d.ComboBox2->isEnabled());
        Cancel(d);
    });
    // Research 3 was the only one in the file, so nothing remains.
    EXPECT_TRUE(ReadData(u"ksMesurements.txt"_s).isEmpty());
}

}  // namespace
