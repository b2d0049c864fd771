/*
 * Works the whole print window through its real widgets and compares what follows in four places:
 * the sheets' setup, the list of pages to print, the preview and the calls recorded by the host.
 * Documents are added first, because the window is opened over those present at the first call of
 * Frame. Setup changes are checked at once, while the preview, focus and pop-ups are waited for
 * since they follow from the event loop. Modal dialogs are answered by hooks and message boxes are
 * collected by scripted ones, so no test waits for a user.
 */
#include "print/frame/printer_frame.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "core/ui/save_dialog.h"
#include "formdef/drawing/scaler.h"
#include "formdef/engine/form_definition_model.h"
#include "platform/message_box.h"
#include "print/frame/balloon_hint.h"
#include "print/frame/copies_edit.h"
#include "print/frame/frame_pictures.h"
#include "print/frame/profile_editor_form.h"
#include "print/frame/sheet_settings_column.h"
#include "print/printers/pdf_printer_setup_form.h"
#include "print_window_fixture.h"

namespace blankor::print {
namespace {

// The PDF output on a sheet that cannot be turned.
class TUnturnablePrinter : public TKEMOLIBPDFPrinter {
 public:
  // Empty capabilities mean that the printer offers nothing, turning the paper included.
  TPrinterCapabilities GetCapabilities() override { return {}; }
};

class PrinterFrameTest : public PrintWindowTest {
 protected:
  void TearDown() override {
    // The hook is static and would still answer the setup dialog in the next test.
    TPDFPrinterSetupForm::SetExecuteHook({});
    PrintWindowTest::TearDown();
  }

  // The window's frame over the documents added so far, shown.
  TGorv2VCLCustomPrinterFrame& Frame() {
    TGorv2VCLCustomPrinterFrame& frame = *Dialog()->PrinterFrame;
    // Only the first call shows the window and waits for it to become active; later calls just
    // return the frame, so the other helpers can go through it freely.
    if (!Dialog()->isVisible()) {
      Dialog()->show();
      Dialog()->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(Dialog()));
    }
    return frame;
  }
  // Goes through Frame, so asking for the column also shows the window.
  TSheetSettingsColumn& Column() { return *Frame().SettingsColumn; }
  const TPagesSetup& Sheets() { return Frame().NewPagesSetup(); }
  // This is an index into the sheets' setup, not a page number. Sheets stand in printing order, so
  // after a reordering page 2 may be sheet 2.
  qsizetype VisibleSheet() { return Frame().PageVisible().PageSetupIndex; }
  // The page numbers to print, "s" before those that stop.
  QString Listed() {
    QStringList items;
    // The stop mark goes in front of its page: odd pages first over four pages gives "1 3 s2 4",
    // with the stop to turn the paper before page 2.
    for (const TRPagesToPrint& page : Frame().PagesToPrint())
      items.append((page.StopBeforePrint ? u"s"_s : QString()) + QString::number(page.PageNo));
    return items.join(u' ');
  }
  // The preview's first page of the shown sheet.
  TSheetPagePanel* ShownPanel() {
    TGorv2VCLPrintDocumentViewer& preview = *Frame().PrintDocumentViewer;
    // Hidden and simulating panels are passed over. The result is null until the preview has built
    // its panels, so tests wait for it before reading from it.
    for (qsizetype i = 0; i < preview.PagePanelsCount(); ++i)
      if (preview.PagePanels(i)->Visible() && !preview.PagePanels(i)->Simulating())
        return preview.PagePanels(i);
    return nullptr;
  }
  // The focus is seen only in the active window, which may come late under load.
  bool TakesFocus(QWidget* widget) {
    return QTest::qWaitForWindowActive(Dialog()) &&
           QTest::qWaitFor([widget] { return widget->hasFocus(); });
  }
  void TypePages(const QString& text) {
    QLineEdit* edit = Frame().e_Pages;
    // Selecting the old text makes the typed keys replace it. Nothing is committed here; the
    // caller presses Return or waits.
    edit->setFocus();
    EXPECT_TRUE(TakesFocus(edit));
    edit->selectAll();
    QTest::keyClicks(edit, text);
  }
  QColor TabIconColour(int tab) {
    // Reads the pixel in the middle of the 12 by 12 icon; a tab without an icon gives an invalid
    // colour.
    const QIcon icon = Frame().tc_Document->tabIcon(tab);
    return icon.isNull() ? QColor() : icon.pixmap(12, 12).toImage().pixelColor(6, 6);
  }
  // The program starts again: a new object model over what the host keeps.
  void Restart() {
    // What belongs to the old object model is let go before the model is shut down, and a new set
    // is opened once it runs again. The host is left as it is, so what it stored is there for the
    // next window.
    window_ = nullptr;
    forms_.clear();
    set_ = nullptr;
    main_ = nullptr;
    formdef::ShutDownFormDefinitionModel();
    formdef::StartFormDefinitionModel();
    OpenSet();
  }
};

// Orange marks a tab with changes not yet stored, the green below one whose settings are stored.
const QColor kChangedIcon(255, 139, 70);
const QColor kStoredIcon(40, 160, 60);

TEST_F(PrinterFrameTest, EachSheetControlChangesTheVisibleSheetAndThePreview) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TSheetSettingsColumn& column = Column();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownPanel() != nullptr; }));
  // Measured before the first change, as the measure for the halved scale at the end.
  const double naturalScale = ShownPanel()->ScaleX();
  // The cases run in this order on one sheet and build on each other: the vertical offset expects
  // the 12 mm that the horizontal case left behind.
  struct Case {
    const char* name;
    std::function<void()> act;
    std::function<void(const TPagesSetup&, qsizetype)> check;
  } cases[] = {
      {"rotation", [&] { column.cb_PageAngle->setCurrentIndex(1); },
       [](const TPagesSetup& s, qsizetype i) { EXPECT_EQ(s.GetLargePageAngle(i), 900); }},
      {"scale",
       [&] {
         // The scale is written before its rule is chosen, so the click takes up 50 and not the
         // value shown before.
         column.e_Scale->setEditText(u"50"_s);
         column.rb_InScale->click();
       },
       [](const TPagesSetup& s, qsizetype i) {
         EXPECT_EQ(s.GetPageScaleMethod(i), TPageScaleMethod::psm_scale);
         EXPECT_EQ(s.GetLargePageScale(i), (TScaleXY{50, 50}));
       }},
      {"true size", [&] { column.rb_OrginalSize->click(); },
       [](const TPagesSetup& s, qsizetype i) {
         EXPECT_EQ(s.GetPageScaleMethod(i), TPageScaleMethod::psm_orginal);
         EXPECT_EQ(s.GetLargePageScale(i), (TScaleXY{100, 100}));
       }},
      {"proportional fit", [&] { column.rb_fitToPages->click(); },
       [](const TPagesSetup& s, qsizetype i) {
         EXPECT_EQ(s.GetPageScaleMethod(i), TPageScaleMethod::psm_ProportionalJustify);
         // Negative scales are marks for the fitting rules, not percentages: -2 keeps the
         // proportions and -1 fits each axis on its own.
         EXPECT_EQ(s.GetLargePageScale(i), (TScaleXY{-2, -2}));
       }},
      {"fit", [&] { column.c_proportional->click(); },  // unticked: each axis on its own
       [](const TPagesSetup& s, qsizetype i) {
         EXPECT_EQ(s.GetPageScaleMethod(i), TPageScaleMethod::psm_Justify);
         EXPECT_EQ(s.GetLargePageScale(i), (TScaleXY{-1, -1}));
       }},
      {"automatic", [&] { column.rb_AutoAdjust->click(); },
       [](const TPagesSetup& s, qsizetype i) {
         EXPECT_EQ(s.GetPageScaleMethod(i), TPageScaleMethod::psm_auto);
       }},
      {"horizontal", [&] { column.e_MoveHorz->setValue(12); },
       [](const TPagesSetup& s, qsizetype i) {
         // Offsets are typed in millimetres and kept in hundredths, so 12 becomes 1200.
         EXPECT_EQ(s.GetPagePosCorrect(i, 0), TPoint(1200, 0));
       }},
      {"vertical", [&] { column.e_MoveVert->setValue(-7); },
       [](const TPagesSetup& s, qsizetype i) {
         EXPECT_EQ(s.GetPagePosCorrect(i, 0), TPoint(1200, -700));  // the other stays
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act();
    c.check(Sheets(), VisibleSheet());
    // The sample has two pages, so 1 minus the visible index is the other sheet, which no case may
    // touch.
    EXPECT_EQ(Sheets().GetLargePageAngle(1 - VisibleSheet()), 0);  // the other sheet
  }
  // The preview shows the sheet turned and, at the scale, half as large.
  column.e_Scale->setEditText(u"50"_s);
  column.rb_InScale->click();
  // The preview's scale is allowed to miss the half by two per cent of the natural scale, which
  // leaves room for rounding to pixels.
  const auto halved = [&] {
    return std::abs(ShownPanel()->ScaleX() - naturalScale / 2) < naturalScale / 50;
  };
  // The null check comes first, because halved reads the panel without asking whether there is
  // one.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return ShownPanel() != nullptr && ShownPanel()->RotateAngle() == 900 && halved();
  })) << ShownPanel()->ScaleX();
  EXPECT_EQ(column.e_Scale->currentText(), u"50"_s);
  EXPECT_EQ(column.cb_PageAngle->currentText(), u"90"_s);
  EXPECT_EQ(column.e_MoveHorz->value(), 12);
}

// The preview moves the sheet's drawing by what "Przesunięcie" says, even
// where it then sticks out of the printable area.
TEST_F(PrinterFrameTest, PrzesuniecieMovesThePreviewByWhatIsTyped) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TSheetSettingsColumn& column = Column();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownPanel() != nullptr; }));
  // Each move is measured from this place. The edits are set to whole values and not added up, so
  // an earlier move does not count in the next.
  const QPoint unmoved = ShownPanel()->Bounds().topLeft();
  const struct {
    int right;
    int down;
  } moves[] = {{100, 0}, {0, 100}, {-10, -15}};
  for (const auto& move : moves) {
    column.e_MoveHorz->setValue(move.right);
    column.e_MoveVert->setValue(move.down);
    // Kept outside the waiting condition so that the failure message can give the last values
    // seen.
    formdef::TSize expected;
    QPoint moved;
    EXPECT_TRUE(QTest::qWaitFor([&] {
      const TSheetPagePanel* panel = ShownPanel();
      if (panel == nullptr)
        return false;
      // Offsets are turned into pixels with the panel's current scale, read anew on each try since
      // the preview may still be settling.
      const formdef::TGorv2Scaler S(float(panel->ScaleX()), float(panel->ScaleY()),
                                    Frame().PrintDocumentViewer);
      expected = S.LogToPix(formdef::TSize{move.right * 100, move.down * 100});
      moved = panel->Bounds().topLeft() - unmoved;
      // One pixel of difference is allowed on each axis, as the two ways of rounding need not
      // agree.
      return std::abs(moved.x() - expected.cx) <= 1 && std::abs(moved.y() - expected.cy) <= 1;
    })) << move.right
        << " " << move.down << ": moved " << moved.x() << " " << moved.y() << " for " << expected.cx
        << " " << expected.cy;
  }
}

// An offset that puts the page wholly off the paper is refused as a scale
// that shows nothing is: the sheet keeps its offset, the edit shows it again
// and the user is told.
TEST_F(PrinterFrameTest, AnOffsetThatPutsThePageOffThePaperIsRefused) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TSheetSettingsColumn& column = Column();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownPanel() != nullptr; }));
  // Return commits the value; typing alone would leave the spin box's offset pending.
  const auto type = [](QSpinBox* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  };
  // A first offset that is accepted. With it the refusals must restore 20 mm down and not merely
  // fall back to zero.
  type(column.e_MoveVert, u"20"_s);
  ASSERT_EQ(Sheets().GetPagePosCorrect(VisibleSheet(), 0), TPoint(0, 2000));
  const struct {
    QSpinBox* edit;
    QString typed;
  } cases[] = {{column.e_MoveHorz, u"500"_s},
               {column.e_MoveHorz, u"-300"_s},
               {column.e_MoveVert, u"-500"_s}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // Made anew for each case, so the count of one message belongs to this case alone.
    platform::ScriptedMessageBoxes boxes;
    type(c.edit, c.typed);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              u"Przesunięcie %1 mm wysunie rysunek strony całkiem poza kartkę. Wpisz mniejsze "
              "przesunięcie."_s.arg(c.typed));
    // A refusal shows in three places: the sheet keeps its old offset and both edits show it
    // again, the one that was not touched included.
    EXPECT_EQ(Sheets().GetPagePosCorrect(VisibleSheet(), 0), TPoint(0, 2000));
    EXPECT_EQ(column.e_MoveHorz->value(), 0);
    EXPECT_EQ(column.e_MoveVert->value(), 20);
  }
  platform::ScriptedMessageBoxes boxes;
  // The limit is not the edge of the paper. At 150 mm a part of the drawing is still on the sheet,
  // so the offset is taken without a message.
  type(column.e_MoveHorz, u"150"_s);  // partly off the paper: some of it prints
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_EQ(Sheets().GetPagePosCorrect(VisibleSheet(), 0), TPoint(15000, 2000));
}

// An offset taken on one sheet may put the page off another: turning the
// sheet under it is refused where it is chosen, a smaller sheet chosen in
// the printer's setup is told at once, and the job is refused before it
// starts, with no file written.
TEST_F(PrinterFrameTest, ASheetThatWouldLeaveThePageOffItIsRefusedBeforeTheJob) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  // The orientation and paper size below are then those of the PDF output and do not depend on the
  // machine's printers.
  UsePdfPrinter();
  TSheetSettingsColumn& column = Column();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownPanel() != nullptr; }));
  const QString offSheet =
      u"Rysunek strony nr 1 leży całkiem poza kartką i nic z niego się nie wydrukuje. Zmniejsz "
      "przesunięcie lub skalę albo wybierz inną kartkę."_s;
  {
    platform::ScriptedMessageBoxes boxes;
    // 250 mm down leaves a strip of the drawing on the upright sheet. On A5, 210 mm high, the same
    // offset lies beyond the lower edge, and the turned sheet leaves nothing either.
    column.e_MoveVert->setFocus();
    column.e_MoveVert->selectAll();
    QTest::keyClicks(column.e_MoveVert, u"250"_s);
    QTest::keyClick(column.e_MoveVert, Qt::Key_Return);
    ASSERT_TRUE(boxes.shown().isEmpty());  // some of it is on the portrait sheet
    ASSERT_EQ(Sheets().GetPagePosCorrect(VisibleSheet(), 0), TPoint(0, 25000));
  }
  {
    platform::ScriptedMessageBoxes boxes;
    // The turn is refused as a whole: the printer stays upright and the radio button goes back to
    // match it.
    column.r_Landscape->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              u"Na kartce ułożonej poziomo rysunek strony znalazłby się całkiem poza kartką. "
              "Zmniejsz przesunięcie lub skalę."_s);
    EXPECT_EQ(frame.Printer()->GetOrientation(), TPrinterOrientation::poPortrait);
    EXPECT_TRUE(column.r_Portrait->isChecked());
  }
  {
    platform::ScriptedMessageBoxes boxes;
    // Plays a user who picks the smaller paper and accepts. The activated signal is sent by hand,
    // since changing the index in code does not emit it.
    TPDFPrinterSetupForm::SetExecuteHook([](TPDFPrinterSetupForm& form) {
      form.c_PaperSize->setCurrentIndex(0);  // A5, 210 mm high
      form.c_PaperSize->activated(0);
      return true;
    });
    frame.b_printerSetup->click();
    // Here the new paper is accepted and the user warned, unlike the turn above, which was
    // refused.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, offSheet);
  }
  platform::ScriptedMessageBoxes boxes;
  // Answers the save dialog with a file name, so the job would have all it needs and only the
  // check of the sheets can hold it back.
  core::TSaveDialog::SetRunner([&](core::TSaveDialog& dialog, QWidget*) {
    dialog.FileName = folder_.filePath(u"Pusty.PDF"_s);
    return true;
  });
  frame.m_SaveToPDF->trigger();
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].text, offSheet);
  // The refusal comes before the output is opened: there is no file, not even an empty one, and
  // the window stays for the user to correct the offset.
  EXPECT_FALSE(QFileInfo::exists(folder_.filePath(u"Pusty.PDF"_s)));
  EXPECT_TRUE(Dialog()->isVisible());
  // The runner is static and refers to this test's folder, so it is taken out again.
  core::TSaveDialog::SetRunner({});
}

// A typed scale that would put nothing of the drawing on the sheet is
// refused when the edit is left: the scales taken up while typing go too,
// the sheet gets back the rule and scale it had before the typing began and
// the column shows them again.
TEST_F(PrinterFrameTest, AScaleThatPutsNothingOnTheSheetIsRefused) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TSheetSettingsColumn& column = Column();
  // Each bad text is tried from one of two starting points, a set scale of 50 or the automatic
  // rule, because the sheet must get back whichever it had.
  const struct {
    QString typed;
    bool fromScale;
  } cases[] = {{u"5000"_s, true}, {u"9999"_s, true},  {u"1000"_s, true}, {u"-50"_s, true},
               {u"0"_s, true},    {u"5000"_s, false}, {u"9999"_s, false}};
  QLineEdit* edit = column.e_Scale->lineEdit();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString() + (c.fromScale ? " from 50 %" : " from automatic"));
    // Brings the column back to one state, so that a case does not start from the scale of the one
    // before.
    column.rb_AutoAdjust->click();
    if (c.fromScale) {
      column.e_Scale->setEditText(u"50"_s);
      column.rb_InScale->click();
      ASSERT_EQ(Sheets().GetLargePageScale(VisibleSheet()), (TScaleXY{50, 50}));
    }
    // Remembered before the first key. Digits take effect while typed, so 5000 passes through 5
    // and 50 and the sheet must not be left at one of those.
    const TPageScaleMethod rule = Sheets().GetPageScaleMethod(VisibleSheet());
    const TScaleXY scale = Sheets().GetLargePageScale(VisibleSheet());
    platform::ScriptedMessageBoxes boxes;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, c.typed);
    // The edit takes the whole text without cutting it, so the message can quote what was typed.
    EXPECT_EQ(edit->text(), c.typed);
    // Moving the focus away ends the typing, and this is the moment the scale is judged.
    column.e_MoveHorz->setFocus();  // the edit is left
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text,
              u"Skala \"%1\" nie pokaże rysunku na kartce. Wpisz liczbę od 1 do 400 (w "
              "procentach)."_s.arg(c.typed));
    EXPECT_EQ(Sheets().GetPageScaleMethod(VisibleSheet()), rule);
    EXPECT_EQ(Sheets().GetLargePageScale(VisibleSheet()), scale);
    EXPECT_EQ(column.rb_InScale->isChecked(), c.fromScale);
    EXPECT_EQ(column.rb_AutoAdjust->isChecked(), !c.fromScale);
    // Under the automatic rule there is no scale to show, so the edit must be empty again and not
    // keep the refused text.
    EXPECT_EQ(column.e_Scale->currentText(), c.fromScale ? u"50"_s : QString());
  }
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, u"150"_s);
  // A scale within the range counts while it is being typed; the focus is still in the edit here.
  EXPECT_EQ(Sheets().GetLargePageScale(VisibleSheet()), (TScaleXY{150, 150}));
}

// Return in a number field of the window commits what was typed; the
// window stays open with it.
TEST_F(PrinterFrameTest, ReturnInANumberFieldCommitsItAndKeepsTheWindow) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  TSheetSettingsColumn& column = Column();
  // The typed scale is to apply as a percentage, so that rule is chosen beforehand.
  column.rb_InScale->click();
  const struct {
    const char* name;
    QWidget* field;
    QString typed;
    // Evaluated after Return has been pressed, so it sees the state the key left behind.
    std::function<bool()> committed;
  } cases[] = {
      {"scale", column.e_Scale->lineEdit(), u"30"_s,
       [&] {
         return Sheets().GetLargePageScale(VisibleSheet()) == TScaleXY{30, 30};
       }},
      {"move", column.e_MoveHorz, u"12"_s,
       [&] { return Sheets().GetPagePosCorrect(VisibleSheet(), 0) == TPoint(1200, 0); }},
      {"visible page", frame.e_VisiblePage->lineEdit(), u"2"_s,
       [&] { return frame.PageVisible().PageNo == 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.field->setFocus();
    ASSERT_TRUE(TakesFocus(c.field));
    // Spin boxes and line edits both have selectAll, but not through a common base class, hence
    // the two branches.
    if (auto* spin = qobject_cast<QSpinBox*>(c.field))
      spin->selectAll();
    else
      static_cast<QLineEdit*>(c.field)->selectAll();
    QTest::keyClicks(c.field, c.typed);
    QTest::keyClick(c.field, Qt::Key_Return);
    // In a dialog Return may also press the default button. The test stops here if the window has
    // gone, since the next fields belong to it.
    ASSERT_TRUE(Dialog()->isVisible());
    EXPECT_TRUE(c.committed());
  }
}

TEST_F(PrinterFrameTest, ZastosujDoWszystkichCarriesTheVisibleSheetsSettingToEverySheet) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  AddDocument(u"Drugi"_s, u"Nowak"_s);
  TSheetSettingsColumn& column = Column();
  // Two documents of two pages each give four sheets.
  ASSERT_EQ(Sheets().Count(), 4);  // "Wszystkie": both documents
  column.cb_PageAngle->setCurrentIndex(2);
  column.rb_OrginalSize->click();
  column.e_MoveVert->setValue(3);
  // Page 1 of the second document shares the first one's sheet: one form.
  for (const qsizetype sheet : {1, 3}) {
    EXPECT_EQ(Sheets().GetLargePageAngle(sheet), 0);
    EXPECT_EQ(Sheets().GetPageScaleMethod(sheet), TPageScaleMethod::psm_auto);
    EXPECT_EQ(Sheets().GetPagePosCorrect(sheet, 0), TPoint());
  }
  // Ticking a box carries over the setting already made on the visible sheet; the controls are not
  // touched again before the check.
  column.cb_AnglePageForAll->click();
  column.cb_SizePageForAll->click();
  column.cb_PositionPageForAll->click();
  for (qsizetype sheet = 0; sheet < 4; ++sheet) {
    EXPECT_EQ(Sheets().GetLargePageAngle(sheet), 1800) << sheet;
    EXPECT_EQ(Sheets().GetPageScaleMethod(sheet), TPageScaleMethod::psm_orginal) << sheet;
    EXPECT_EQ(Sheets().GetPagePosCorrect(sheet, 0), TPoint(0, 300)) << sheet;
  }
}

// Both documents are of one form and so share the setup of each page.
TEST_F(PrinterFrameTest, TheStronaMenuActsThroughTheControlsAndMirrorsThem) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TSheetSettingsColumn& column = Column();
  // The scale stands last on purpose: the checks after the loop look at the drop-down that this
  // choice opens.
  struct Case {
    const char* name;
    QAction* item;
    TPageScaleMethod rule;
    TScaleXY scale;
  } cases[] = {
      {"fit", column.m_fitToPages, TPageScaleMethod::psm_Justify, {-1, -1}},
      {"true size", column.m_OryginalSize, TPageScaleMethod::psm_orginal, {100, 100}},
      {"proportional",
       column.m_fitToPagesProportional,
       TPageScaleMethod::psm_ProportionalJustify,
       {-2, -2}},
      {"scale", column.m_InScale, TPageScaleMethod::psm_scale, {100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The menu item is triggered and both the sheet and the item's own tick are checked, so the
    // way through the radio buttons works in both directions.
    c.item->trigger();
    EXPECT_EQ(Sheets().GetPageScaleMethod(VisibleSheet()), c.rule);
    EXPECT_EQ(Sheets().GetLargePageScale(VisibleSheet()), c.scale);
    EXPECT_TRUE(c.item->isChecked());
  }
  // "Według skali" leads to the scale, dropped down and yellow until left.
  EXPECT_TRUE(column.e_Scale->view()->isVisible());
  // The drop-down is closed first, because while it is open the focus is not in the edit itself.
  column.e_Scale->hidePopup();
  EXPECT_TRUE(TakesFocus(column.e_Scale));
  EXPECT_EQ(column.e_Scale->palette().color(QPalette::Base), QColor(Qt::yellow));
  column.rb_AutoAdjust->setFocus();
  EXPECT_NE(column.e_Scale->palette().color(QPalette::Base), QColor(Qt::yellow));
  // The items stand at quarter turns: index 2 is 180 degrees, kept as 1800.
  column.m_AnglePages[2]->trigger();
  EXPECT_EQ(column.cb_PageAngle->currentText(), u"180"_s);
  column.m_AnglePageForAll->trigger();
  EXPECT_TRUE(column.cb_AnglePageForAll->isChecked());
  EXPECT_TRUE(column.m_AnglePageForAll->isChecked());
  for (qsizetype sheet = 0; sheet < Sheets().Count(); ++sheet)
    EXPECT_EQ(Sheets().GetLargePageAngle(sheet), 1800) << sheet;
  EXPECT_FALSE(column.m_MoveHorzDuoPage->isEnabled());  // single pages
}

TEST_F(PrinterFrameTest, AChangeOnALaterPageOfTheOddFirstOrderStaysWithThatPage) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  AddDocument(u"Drugi"_s, u"Nowak"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  // The sheets now follow the printing order: sheet 0 is page 1, sheet 1 page 3, sheet 2 page 2
  // and sheet 3 page 4.
  frame.c_OddFirst->click();
  EXPECT_EQ(Listed(), u"1 3 s2 4"_s);
  EXPECT_EQ(frame.e_Pages->text(), u"1,3,s,2,4"_s);
  // The index counts pages in the documents and not places in the printing list, so 1 is page 2,
  // which lies on sheet 2.
  frame.SetPageIndex(1);  // page 2
  ASSERT_EQ(VisibleSheet(), 2);
  Column().cb_PageAngle->setCurrentIndex(3);
  frame.SetPageIndex(0);
  EXPECT_EQ(Column().cb_PageAngle->currentText(), u"0"_s);
  frame.SetPageIndex(1);
  EXPECT_EQ(Column().cb_PageAngle->currentText(), u"270"_s);
  // Pages 2 and 4 are both the second page of the one form, so they turn together; pages 1 and 3
  // keep their angle.
  for (const qsizetype second : {2, 3})
    EXPECT_EQ(Sheets().GetLargePageAngle(second), 2700) << second;
  for (const qsizetype first : {0, 1})
    EXPECT_EQ(Sheets().GetLargePageAngle(first), 0) << first;
}

TEST_F(PrinterFrameTest, TheOrderOptionsArrangeThePagesAndShowInTheirBoxes) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  AddDocument(u"Drugi"_s, u"Nowak"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  EXPECT_EQ(frame.c_OddFirst->checkState(), Qt::Unchecked);
  EXPECT_EQ(frame.c_StopPages->checkState(), Qt::Unchecked);
  // Even pages reversed from the menu takes odd pages first with it.
  frame.m_EvenInReverseOrder->trigger();
  EXPECT_TRUE(frame.Options().OddFirstPrint);
  // The even pages run backwards, 4 before 2, so the stop to turn the paper moves to page 4.
  EXPECT_EQ(Listed(), u"1 3 s4 2"_s);
  EXPECT_EQ(frame.c_OddFirst->checkState(), Qt::Checked);
  EXPECT_EQ(frame.c_EvenInReverseOrder->checkState(), Qt::Checked);
  EXPECT_TRUE(frame.m_OddFirst->isChecked());
  // Stops on every page keep the order; off again, the turn-over stop stays.
  frame.c_StopPages->click();
  EXPECT_EQ(Listed(), u"s1 s3 s4 s2"_s);
  EXPECT_EQ(frame.c_StopPages->checkState(), Qt::Checked);
  // Clearing the box removes the stops it added but not the one belonging to the odd first order.
  frame.c_StopPages->click();
  EXPECT_EQ(Listed(), u"1 3 s4 2"_s);
  EXPECT_EQ(frame.c_StopPages->checkState(), Qt::Unchecked);
  // Odd first is the ground for reversing the even pages, so clearing it clears the other box too
  // and the plain order returns.
  frame.c_OddFirst->click();
  EXPECT_EQ(Listed(), u"1 2 3 4"_s);
  EXPECT_EQ(frame.c_EvenInReverseOrder->checkState(), Qt::Unchecked);
}

TEST_F(PrinterFrameTest, TwoPagesTogetherPrintOneSheetAFormWithItsSecondPageOffsets) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  AddDocument(u"Drugi"_s, u"Nowak"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  TSheetSettingsColumn& column = Column();
  EXPECT_FALSE(column.b_DuoPageMarg->isEnabled());
  // Two pages now share a sheet, so four pages become two sheets, one for each document.
  frame.c_DualModePage->click();
  EXPECT_TRUE(frame.PrintDocumentViewer->DualPagesMode());
  EXPECT_EQ(Listed(), u"1 2"_s);
  EXPECT_EQ(frame.e_VisiblePage->count(), 2);
  EXPECT_FALSE(frame.c_OddFirst->isEnabled());
  // With pages paired there are no odd and even sheets, so the box is both disabled and grey.
  EXPECT_EQ(frame.c_OddFirst->checkState(), Qt::PartiallyChecked);
  ASSERT_EQ(Sheets().PageCount(VisibleSheet()), 2);
  column.b_DuoPageMarg->click();
  EXPECT_TRUE(column.DuoPageParamsOpen());
  EXPECT_EQ(column.b_DuoPageMarg->text(), u"<< schowaj"_s);
  // These edits move only the second page of the pair. Its offset has index 1 in the sheet, and
  // the first page at index 0 stays where it was.
  column.e_MoveHorzDuoPage->setValue(-5);
  column.e_MoveVertDuoPage->setValue(8);
  EXPECT_EQ(Sheets().GetPagePosCorrect(VisibleSheet(), 1), TPoint(-500, 800));
  EXPECT_EQ(Sheets().GetPagePosCorrect(VisibleSheet(), 0), TPoint());
  // Leaving the mode also closes the second page's panel and gives its button the first caption
  // back.
  frame.c_DualModePage->click();
  EXPECT_FALSE(frame.PrintDocumentViewer->DualPagesMode());
  EXPECT_FALSE(column.DuoPageParamsOpen());
  EXPECT_EQ(column.b_DuoPageMarg->text(), u"strona obok ->"_s);
  EXPECT_EQ(Listed(), u"1 2 3 4"_s);
}

// The preview shows the sheet that will be printed: the sample's two form
// pages side by side once "Dwie strony razem" is ticked, one again once it is
// cleared.
TEST_F(PrinterFrameTest, ThePreviewFollowsThePageModeAtOnce) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  const auto shownPages = [&] {
    // The preview rearranges its panels from the event loop, so it gets time to settle before the
    // visible ones are counted.
    QTest::qWait(200);
    TGorv2VCLPrintDocumentViewer& preview = *frame.PrintDocumentViewer;
    QList<QRect> pages;
    for (qsizetype i = 0; i < preview.PagePanelsCount(); ++i)
      if (preview.PagePanels(i)->Visible())
        pages.append(preview.PagePanels(i)->Bounds());
    return pages;
  };
  EXPECT_EQ(shownPages().size(), 1);
  // Each click toggles the mode, so the values must alternate starting with true.
  for (const bool dual : {true, false}) {
    frame.c_DualModePage->click();
    // On a desktop the preview is painted meanwhile for reasons of its own.
    frame.PrintDocumentViewer->repaint();
    ASSERT_EQ(frame.PrintDocumentViewer->DualPagesMode(), dual);
    ASSERT_EQ(Sheets().PageCount(VisibleSheet()), dual ? 2 : 1);
    const QList<QRect> pages = shownPages();
    ASSERT_EQ(pages.size(), dual ? 2 : 1);
    if (dual) {
      // The second page stands beside the first, not on it.
      EXPECT_GT(pages[1].left(), pages[0].right());
      EXPECT_EQ(pages[1].top(), pages[0].top());
    }
  }
}

TEST_F(PrinterFrameTest, ATypedPagesListIsReadOnEnterOrAfterARest) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  // Only typed so far. The list is not read while the user may still be writing, so the old order
  // is expected next.
  TypePages(u"2,1"_s);
  EXPECT_EQ(Listed(), u"1 2"_s);  // not yet
  QTest::keyClick(frame.e_Pages, Qt::Key_Return);
  EXPECT_EQ(Listed(), u"2 1"_s);
  EXPECT_TRUE(frame.AnyPagesArrange());
  // The list of visible pages follows the printing order, so page 2 comes first.
  EXPECT_EQ(frame.e_VisiblePage->itemText(0), u"2"_s);
  EXPECT_EQ(frame.c_OddFirst->checkState(), Qt::PartiallyChecked);  // the user's own order
  TypePages(u"2"_s);
  // No Return this time: the text is read by itself once the typing has paused.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Listed() == u"2"_s; }));  // after the rest
  EXPECT_TRUE(frame.e_Pages->isModified());
  // A blank list brings the default one back.
  TypePages(u" "_s);
  QTest::keyClick(frame.e_Pages, Qt::Key_Return);
  EXPECT_EQ(Listed(), u"1 2"_s);
}

// A pages text that would print otherwise than written (page 0, a range
// without an end, a page past the document, letters) is told before anything
// prints, and the default list stands.
TEST_F(PrinterFrameTest, ADamagedPagesListIsToldInPolishAndTheDefaultListStands) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  // Each text is damaged in its own way, and each round must start and end with the default list,
  // so the order of the texts does not matter.
  for (const QString& typed : {u"0,1"_s, u"2-"_s, u"99"_s, u"a"_s}) {
    SCOPED_TRACE(typed.toStdString());
    platform::ScriptedMessageBoxes boxes;
    TypePages(typed);
    QTest::keyClick(frame.e_Pages, Qt::Key_Return);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(
        boxes.shown()[0].text.startsWith(u"Uszkodzony opis stron do wydruku \"%1\""_s.arg(typed)))
        << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(Listed(), u"1 2"_s);
    // The damaged text is replaced in the edit as well, so that what it shows is what will be
    // printed.
    EXPECT_EQ(frame.e_Pages->text(), u"1,2"_s);
    frame.c_StopPages->setFocus();  // leaving the edit tells it no second time
    EXPECT_EQ(boxes.shown().size(), 1);
  }
}

TEST_F(PrinterFrameTest, TheVisiblePageStepsByButtonAndWheelAndTakesATypedNumber) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  AddDocument(u"Drugi"_s, u"Nowak"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  frame.c_OddFirst->click();  // 1 3 2 4
  const auto shown = [&] { return frame.PageVisible().PageNo; };
  ASSERT_EQ(shown(), 1);
  // The down button goes forward in the printing order 1, 3, 2, 4, so page 3 follows page 1.
  frame.spin_VisiblePageDown->click();
  EXPECT_EQ(shown(), 3);
  EXPECT_EQ(frame.e_VisiblePage->currentText(), u"3"_s);
  const QPoint middle = frame.PrintDocumentViewer->rect().center();
  const auto wheel = [&](int y) {
    // The event is built and sent to the preview directly. A step of 120 is one notch of a common
    // wheel, and one notch moves by one page.
    QWheelEvent event(middle, frame.PrintDocumentViewer->mapToGlobal(middle), {}, {0, y},
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame.PrintDocumentViewer, &event);
  };
  wheel(-120);  // towards the user: on
  EXPECT_EQ(shown(), 2);
  wheel(120);
  EXPECT_EQ(shown(), 3);
  frame.spin_VisiblePageUp->click();
  frame.spin_VisiblePageUp->click();  // nothing before the first
  EXPECT_EQ(shown(), 1);
  struct Case {
    const char16_t* typed;
    int32_t page;
  } cases[] = {{u"4", 4}, {u"9", 4}, {u"2", 2}, {u"abc", 1}, {u"0", 1}};
  // 9 lies past the last page and ends at 4. After page 2, the text "abc" leads to page 1, so an
  // unreadable number goes to the start and does not keep the page.
  for (const Case& c : cases) {
    frame.e_VisiblePage->setEditText(QString::fromUtf16(c.typed));
    // Setting the text in code does not finish the editing, so the signal that Return or a lost
    // focus would send is given by hand.
    Q_EMIT frame.e_VisiblePage->lineEdit()->editingFinished();
    EXPECT_EQ(shown(), c.page) << QString::fromUtf16(c.typed).toStdString();
  }
}

TEST_F(PrinterFrameTest, TheMenusChooseATabLeadToTheirControlAndMaximiseTheWindow) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  AddDocument(u"Drugi"_s, u"Nowak"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  // The menu of tabs is filled when it is about to show, so this comes before reading its actions.
  Q_EMIT frame.m_tabs->aboutToShow();
  const QList<QAction*> tabs = frame.m_tabs->actions();
  ASSERT_EQ(tabs.size(), 3);
  EXPECT_EQ(tabs[0]->text(), u"Wszystkie"_s);
  EXPECT_TRUE(tabs[0]->isChecked());
  tabs[2]->trigger();
  // Menu entry 2 is document 1, because the entry for all documents stands in front.
  EXPECT_EQ(frame.FormulDataIndex(), 1);
  EXPECT_EQ(Listed(), u"1 2"_s);  // the second document's pages
  frame.m_PagesToPrint->trigger();
  EXPECT_TRUE(TakesFocus(frame.e_Pages));
  EXPECT_EQ(frame.e_Pages->palette().color(QPalette::Base), QColor(Qt::yellow));
  frame.b_maximize->click();
  // The window system may change the state of a window later, so both directions are waited for.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Dialog()->isMaximized(); }));
  frame.m_maximize->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Dialog()->isMaximized(); }));
}

TEST_F(PrinterFrameTest, TheVisiblePageLabelStoresTheSettingsAndAltDownOpensTheActions) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  // Opening the window has already made calls; only those caused by the click are to be looked at.
  host_->calls.clear();
  QTest::mouseClick(frame.l_VisiblePage, Qt::LeftButton);
  // The click stores two things: the profile's settings under its ID, and the sheets' setup under
  // the profile and the form's symbol.
  EXPECT_TRUE(host_->calls.contains(u"save WPPDFPrinter 0"_s))
      << host_->calls.join(u", "_s).toStdString();
  EXPECT_TRUE(host_->calls.contains(u"save WPPDFPrinter#PIT-PROBNY 1"_s));
  frame.b_Print->setFocus();
  QTest::keyClick(frame.b_Print, Qt::Key_Down, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame.PrintMenu->isVisible(); }));
  frame.PrintMenu->hide();
}

TEST_F(PrinterFrameTest, OrientationGoesToThePrinterUnlessItCannotTurnThePaper) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  UsePdfPrinter();
  Column().r_Landscape->click();
  EXPECT_EQ(frame.Printer()->GetOrientation(), TPrinterOrientation::poLandscape);
  EXPECT_TRUE(frame.m_landscape->isChecked());
  frame.m_portrait->trigger();
  EXPECT_EQ(frame.Printer()->GetOrientation(), TPrinterOrientation::poPortrait);
  // Landscape is chosen once more, so that the printer without turning is put into a window that
  // stands at landscape.
  frame.m_landscape->trigger();
  frame.SetPrinter(new TUnturnablePrinter);
  // Set on the printer itself, past the window's controls. UpdateFrame must notice that the paper
  // cannot be turned and set it upright again.
  frame.Printer()->SetOrientation(TPrinterOrientation::poLandscape);
  frame.UpdateFrame();
  EXPECT_EQ(frame.Printer()->GetOrientation(), TPrinterOrientation::poPortrait);
  EXPECT_FALSE(Column().r_Landscape->isEnabled());
  EXPECT_TRUE(Column().r_Portrait->isChecked());
}

TEST_F(PrinterFrameTest, UntickedLayersLeaveThePreviewAndNoneTickedPrintsNone) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  QListWidget& layers = *frame.cb_Layers;
  ASSERT_GE(layers.count(), 2);
  for (int i = 0; i < layers.count(); ++i)
    EXPECT_EQ(layers.item(i)->checkState(), Qt::Checked);
  // The item's user data holds the layer's symbol, which is how the list and the preview's visible
  // layers are matched.
  const QString first = layers.item(0)->data(Qt::UserRole).toString();
  layers.item(0)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(frame.PrintDocumentViewer->VisibleLayersSymbols().contains(first));
  EXPECT_TRUE(frame.PrintDocumentViewer->VisibleLayersSymbols().contains(
      layers.item(1)->data(Qt::UserRole).toString()));
  for (int i = 0; i < layers.count(); ++i)
    layers.item(i)->setCheckState(Qt::Unchecked);
  // With nothing ticked the preview is given the text x and not an empty one, and reading it back
  // leaves the items unticked.
  EXPECT_EQ(frame.PrintDocumentViewer->VisibleLayersSymbols(), u"x"_s);
  EXPECT_EQ(layers.item(1)->checkState(), Qt::Unchecked);  // the refresh agrees
}

TEST_F(PrinterFrameTest, AcceptedSheetsAndPagesAreFoundAgainAfterARestart) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  // The three icon states are checked in turn: none here, orange after the change, green once it
  // is applied.
  EXPECT_FALSE(TabIconColour(0).isValid());  // nothing stored, nothing changed
  TypePages(u"2,1"_s);
  QTest::keyClick(frame.e_Pages, Qt::Key_Return);
  ASSERT_EQ(frame.PageVisible().PageNo, 1);  // still listed, so still shown
  // The angle and offset go to page 1 only, so page 2 can show later that the setups were not
  // mixed up.
  Column().cb_PageAngle->setCurrentIndex(1);
  Column().e_MoveHorz->setValue(4);
  EXPECT_EQ(TabIconColour(0), kChangedIcon);
  frame.b_Apply->click();
  EXPECT_EQ(TabIconColour(0), kStoredIcon);
  EXPECT_TRUE(host_->stored.contains(u"WPPDFPrinter#PIT-PROBNY/1"_s))
      << host_->calls.join(u", "_s).toStdString();

  Dialog()->close();
  // Closing is finished in the event loop. The object has to let go of its window before the model
  // is shut down.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Object().PrintForm() == nullptr; }));
  Restart();
  // The new object model starts without documents; only the host's stored data has survived.
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& again = Frame();
  EXPECT_EQ(Listed(), u"2 1"_s);
  EXPECT_EQ(again.e_Pages->text(), u"2,1"_s);
  again.SetPageIndex(0);
  // In the stored order 2,1 page 1 lies on sheet 1, and the settings must have followed the page
  // and not the position.
  ASSERT_EQ(VisibleSheet(), 1);
  EXPECT_EQ(Column().cb_PageAngle->currentText(), u"90"_s);
  EXPECT_EQ(Column().e_MoveHorz->value(), 4);
  EXPECT_EQ(Sheets().GetLargePageAngle(0), 0);  // page 2 as it was
  EXPECT_EQ(TabIconColour(0), kStoredIcon);
}

// A number of copies beyond the window's range is cut where it is typed,
// and the range is told.
TEST_F(PrinterFrameTest, ACopiesNumberCutWhileTypedIsTold) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  // The window's edit only supplies the range, so a separate edit can be tested without relying on
  // a printer that makes copies.
  const QSpinBox& shown = *Frame().e_CopiesCount;
  ASSERT_NE(dynamic_cast<const TCopiesEdit*>(&shown), nullptr);
  // On its own, as for a printer that makes copies.
  TCopiesEdit copies(nullptr);
  copies.setRange(shown.minimum(), shown.maximum());
  // Typing is judged key by key. With a limit of 10, "50" is taken as far as 5 and its 0 is
  // refused; "99" stops at 9 the same way, while "10" goes in whole.
  for (const auto& [typed, kept, told] :
       {std::tuple{u"50"_s, 5, true}, std::tuple{u"10"_s, 10, false}, std::tuple{u"7"_s, 7, false},
        std::tuple{u"99"_s, 9, true}}) {
    SCOPED_TRACE(typed.toStdString());
    platform::ScriptedMessageBoxes boxes;
    copies.selectAll();
    QTest::keyClicks(&copies, typed);
    // The message is not shown from within the key press but from the event loop, so pending
    // events are run before counting.
    QCoreApplication::processEvents();
    EXPECT_EQ(copies.value(), kept);
    ASSERT_EQ(boxes.shown().size(), told ? 1 : 0);
    if (told)
      EXPECT_EQ(boxes.shown()[0].text,
                u"Liczba egzemplarzy może wynosić od 1 do 10, a wpisano %1."_s.arg(typed));
  }
}

TEST_F(PrinterFrameTest, ResetDeletesTheFormsSetupsInBothModesAndEndsInSinglePages) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  // The setup is stored in the two-page mode, under the key with #DM#, so that the reset has
  // something to delete outside the single-page mode.
  frame.c_DualModePage->click();
  frame.e_CopiesCount->setValue(3);
  Column().cb_PageAngle->setCurrentIndex(2);
  frame.b_Apply->click();
  ASSERT_TRUE(host_->stored.contains(u"WPPDFPrinter#DM#PIT-PROBNY/1"_s));
  host_->calls.clear();
  frame.Resetujustawieniaaktualnegoprofilu1->trigger();
  // The setup of the other mode is deleted too, although only the two-page one was stored by this
  // test.
  EXPECT_TRUE(host_->calls.contains(u"delete WPPDFPrinter#DM#PIT-PROBNY 1"_s))
      << host_->calls.join(u", "_s).toStdString();
  EXPECT_TRUE(host_->calls.contains(u"delete WPPDFPrinter#PIT-PROBNY 1"_s));
  EXPECT_FALSE(frame.PrintDocumentViewer->DualPagesMode());
  EXPECT_EQ(frame.c_DualModePage->checkState(), Qt::Unchecked);
  // The options equal a newly made set, so the three copies and the two-page mode are both gone.
  EXPECT_EQ(frame.Options(), TProfileOptions());
  EXPECT_EQ(Sheets().GetLargePageAngle(VisibleSheet()), 0);
  EXPECT_EQ(Listed(), u"1 2"_s);
}

TEST_F(PrinterFrameTest, ThePrinterSetupStoresTheProfileOnlyWhenAccepted) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  UsePdfPrinter();
  bool accept = false;
  // Catches accept by reference, so one hook first cancels the dialog and later accepts it.
  TPDFPrinterSetupForm::SetExecuteHook([&](TPDFPrinterSetupForm&) { return accept; });
  host_->calls.clear();
  frame.b_printerSetup->click();
  EXPECT_TRUE(host_->calls.filter(u"save"_s).isEmpty()) << host_->calls.join(u", "_s).toStdString();
  accept = true;
  frame.m_PrinterSetup->trigger();
  // An accepted setup stores the profile first and then the list of profiles, and nothing else.
  EXPECT_EQ(host_->calls.filter(u"save"_s),
            (QStringList{u"save WPPDFPrinter 0"_s, u"save ProfileList 0"_s}));
  EXPECT_EQ(frame.Profiles().ProfileID(), u"WPPDFPrinter"_s);
}

TEST_F(PrinterFrameTest, UserProfilesAreMadeEditedAndDeletedThroughTheEditor) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  QString proposed;
  QString caption;
  QString answer;
  // Records what the editor offered before overwriting the name. An empty answer stands for
  // cancelling, and the printer is always the first one in the editor's list.
  TGorv2VCLProfileEditorForm::SetExecuteHook([&](TGorv2VCLProfileEditorForm& editor) {
    proposed = editor.e_ProfileName->text();
    caption = editor.windowTitle();
    editor.e_ProfileName->setText(answer);
    editor.c_Printers->setCurrentIndex(0);
    return !answer.isEmpty();
  });
  // The static hook refers to local variables of this test, so it must be removed even when an
  // ASSERT leaves the test early.
  const auto cleanup = qScopeGuard([] { TGorv2VCLProfileEditorForm::SetExecuteHook({}); });
  EXPECT_FALSE(frame.m2_ProfileEdit->isEnabled());  // a built-in profile
  frame.m_ProfileNew->trigger();                    // cancelled
  // A cancelled editor must leave no half-made profile behind, neither in the list nor among the
  // user's names.
  EXPECT_EQ(frame.c_Printers->count(), frame.Profiles().Count());
  EXPECT_EQ(frame.Profiles().UserProfileNames(), QStringList());
  answer = u"Mój"_s;
  frame.m_ProfileNew->trigger();
  EXPECT_EQ(caption, u"Tworzenie nowego profilu drukowania"_s);
  EXPECT_TRUE(proposed.startsWith(u"Nowy"_s));
  EXPECT_EQ(frame.c_Printers->currentText(), u"Mój"_s);
  EXPECT_TRUE(frame.m2_ProfileEdit->isEnabled());
  answer = u"Twój"_s;
  // Editing renames the current profile and keeps it current, so the list shows the new name
  // without another choice.
  frame.m2_ProfileEdit->trigger();
  EXPECT_EQ(caption, u"Edycja profilu drukowania"_s);
  EXPECT_EQ(proposed, u"Mój"_s);
  EXPECT_EQ(frame.c_Printers->currentText(), u"Twój"_s);

  // The menu is rebuilt from the user's profiles when it is about to show, so its actions are
  // fetched again after each rebuild.
  Q_EMIT frame.m2_ProfileDelete->aboutToShow();
  ASSERT_EQ(frame.m2_ProfileDelete->actions().size(), 1);
  QAction* item = frame.m2_ProfileDelete->actions()[0];
  EXPECT_EQ(item->text(), u"Twój"_s);
  EXPECT_TRUE(item->isChecked());  // the current one
  item->trigger();
  EXPECT_EQ(frame.Profiles().UserProfileNames(), QStringList());
  // The deleted profile was the current one, so the window must fall back to another, here the PDF
  // profile.
  EXPECT_EQ(frame.c_Printers->currentText(), kPdfProfileName);
  Q_EMIT frame.m2_ProfileDelete->aboutToShow();
  ASSERT_EQ(frame.m2_ProfileDelete->actions().size(), 1);
  EXPECT_EQ(frame.m2_ProfileDelete->actions()[0]->text(), u"- Brak profili do usunięcia -"_s);
  EXPECT_FALSE(frame.m2_ProfileDelete->actions()[0]->isEnabled());
}

// A profile named at length widens neither the window nor the list's
// pop-up past the screen; the whole name is in the tool tip.
TEST_F(PrinterFrameTest, ALongProfileNameStaysWithinTheScreen) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  // 300 wide letters are far more than a screen can show in one line, so each place that takes its
  // width from the name is put to the test.
  const QString name = QString(300, u'Ż');
  TGorv2VCLProfileEditorForm::SetExecuteHook([&](TGorv2VCLProfileEditorForm& editor) {
    editor.e_ProfileName->setText(name);
    editor.c_Printers->setCurrentIndex(0);
    return true;
  });
  const auto cleanup = qScopeGuard([] { TGorv2VCLProfileEditorForm::SetExecuteHook({}); });
  frame.m_ProfileNew->trigger();
  ASSERT_EQ(frame.c_Printers->currentText(), name);
  QWidget* window = frame.window();
  window->show();
  const int screen = window->screen()->availableGeometry().width();
  EXPECT_LE(window->frameGeometry().width(), screen);
  frame.c_Printers->showPopup();
  EXPECT_LE(frame.c_Printers->view()->window()->width(), screen);
  frame.c_Printers->hidePopup();
  // Opening the menu fills it as well, so its width and its shortened entry can be checked from
  // the same call.
  frame.m2_ProfileDelete->popup(window->geometry().topLeft());
  EXPECT_LE(frame.m2_ProfileDelete->width(), screen) << "the menu of profiles to delete";
  frame.m2_ProfileDelete->hide();
  const QList<QAction*> entries = frame.m2_ProfileDelete->actions();
  ASSERT_EQ(entries.size(), 1);
  // The menu shows a shortened name ending in an ellipsis, and the full one is kept as the tool
  // tip so that the profile can still be recognised.
  EXPECT_TRUE(entries[0]->text().endsWith(u'…')) << entries[0]->text().toStdString();
  EXPECT_EQ(entries[0]->toolTip(), name);
  const int index = frame.c_Printers->findText(name);
  EXPECT_EQ(frame.c_Printers->itemData(index, Qt::ToolTipRole).toString(), name);
}

TEST_F(PrinterFrameTest, ChoosingAProfileInTheListMakesItCurrentAndDropsTheUsersArrangement) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  // A copy of the entry, since adding a profile changes the list it was read from.
  const TRProfileInfo pdf = *frame.Profiles().GetRProfileInfo(0);
  frame.Profiles().NewProfile(u"Mój PDF"_s, pdf);
  ASSERT_EQ(frame.c_Printers->count(), frame.Profiles().Count());
  const int mine = frame.c_Printers->findText(u"Mój PDF"_s);
  ASSERT_GE(mine, 0);
  // Moves to the other of the first two entries, so that choosing the new profile later is a real
  // change of index.
  frame.c_Printers->setCurrentIndex(1 - mine);
  TypePages(u"2"_s);
  QTest::keyClick(frame.e_Pages, Qt::Key_Return);
  // An arrangement of the user's must exist first, or its disappearance would prove nothing.
  ASSERT_TRUE(frame.AnyPagesArrange());
  frame.c_Printers->setCurrentIndex(mine);
  EXPECT_EQ(frame.Profiles().ProfileIndex(), mine);
  EXPECT_FALSE(frame.AnyPagesArrange());
  EXPECT_EQ(Listed(), u"1 2"_s);  // the new profile's own pages
}

// The strongest alpha of a picture's pixels.
int Opacity(const QLabel& Picture) {
  // Scans each pixel and keeps the highest alpha, so transparent margins do not count; an empty
  // picture gives 0.
  const QImage image = Picture.pixmap().toImage();
  int opacity = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      opacity = std::max(opacity, image.pixelColor(x, y).alpha());
  return opacity;
}

TEST_F(PrinterFrameTest, EachPictureCarriesTheHelpOfItsOptionsInABalloon) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  TSheetSettingsColumn& column = Column();
  const TBalloonHint& hints = *frame.BalloonHint1;
  const struct {
    QWidget* picture;
    QStringList says;
  } cases[] = {
      {frame.i_DuoPageMode, {u"Dwie strony razem"_s, u"Najpierw nieparzyste"_s, u"Ile egz."_s}},
      {frame.i_OddFirst, {u"Parzyste w odwrotnej kolejności"_s, u"Sortuj"_s}},
      {frame.i_LayersHint, {u"„Tło”"_s, u"oszczędza tusz"_s, u"samą warstwę „Dane”"_s}},
      {column.i_PositionHint, {u"milimetrów"_s, u"strona obok ->"_s, u"Korekta rozmieszczenia"_s}},
      {frame.i_ProfileHint,
       {u"kilka profili"_s, u"wbudowanych nie można usunąć"_s, kPdfProfileName}},
      {column.i_Portrait, {u"Orientacja wydruku"_s, u"Obrót rysunku strony"_s}},
      {column.i_landscape, {u"Orientacja wydruku"_s, u"Obrót rysunku strony"_s}},
      {frame.i_PagesHint, {u"kolejności"_s, u"Litera „s”"_s, u"zatrzymuje wysyłanie"_s}},
      {frame.i_StopPagesHint, {u"Stop po stronie"_s, u"nowym arkuszu"_s, u"pusta strona"_s}},
      {column.i_SizeHint, {u"gotowych formularzach"_s, u"100 %"_s, u"skali"_s, u"proporcji"_s}},
  };
  // Each picture must mention several options, so the words are searched for in the whole help
  // text and not compared with it.
  for (const auto& [picture, says] : cases) {
    SCOPED_TRACE(picture->objectName().toStdString());
    for (const QString& words : says)
      EXPECT_TRUE(hints.Hint(picture).contains(words)) << hints.Hint(picture).toStdString();
  }
  EXPECT_EQ(hints.Hint(frame.b_Apply), u"Zapisuje dokonane ustawienia"_s);
  EXPECT_EQ(hints.Hint(frame.c_Printers), u"Wybór drukarki lub pliku PDF."_s);
  // The mouse is simulated by an enter event sent to the picture, which works without moving the
  // real pointer.
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), frame.i_LayersHint->mapToGlobal(QPointF(2, 2)));
  QApplication::sendEvent(frame.i_LayersHint, &enter);
  // The balloon opens with a delay and is waited for, while leaving the picture has to hide it at
  // once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return hints.Balloon()->isVisible(); }));
  EXPECT_EQ(hints.Balloon()->text(), hints.Hint(frame.i_LayersHint));
  KeepForALook(*hints.Balloon(), u"balloon_hint.png"_s);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(frame.i_LayersHint, &leave);
  EXPECT_FALSE(hints.Balloon()->isVisible());
}

TEST_F(PrinterFrameTest, PicturesBesideTheOptionsToggleTheirBoxAndFollowThePageMode) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  TSheetSettingsColumn& column = Column();
  UsePdfPrinter();
  QTest::mouseClick(column.i_landscape, Qt::LeftButton);
  EXPECT_TRUE(column.r_Landscape->isChecked());
  EXPECT_EQ(frame.Printer()->GetOrientation(), TPrinterOrientation::poLandscape);
  QTest::mouseClick(column.i_Portrait, Qt::LeftButton);
  EXPECT_EQ(frame.Printer()->GetOrientation(), TPrinterOrientation::poPortrait);
  // The strength of the picture while it is enabled, to compare with the faded one and with the
  // one restored later.
  const int opaque = Opacity(*frame.i_OddFirst);
  QTest::mouseClick(frame.i_DuoPageMode, Qt::LeftButton);
  EXPECT_TRUE(frame.PrintDocumentViewer->DualPagesMode());
  EXPECT_FALSE(frame.i_OddFirst->isEnabled());
  EXPECT_TRUE(frame.i_OddFirst->Transparent());
  // The fading is measured on the pixels and not only by the flag: less than half the former
  // strength may remain.
  EXPECT_LT(Opacity(*frame.i_OddFirst), opaque / 2);
  QTest::mouseClick(frame.i_OddFirst, Qt::LeftButton);  // disabled: nothing
  EXPECT_FALSE(frame.Options().OddFirstPrint);
  QTest::mouseClick(frame.i_DuoPageMode, Qt::LeftButton);
  EXPECT_FALSE(frame.PrintDocumentViewer->DualPagesMode());
  EXPECT_TRUE(frame.i_OddFirst->isEnabled());
  EXPECT_EQ(Opacity(*frame.i_OddFirst), opaque);
  QTest::mouseClick(frame.i_OddFirst, Qt::LeftButton);
  EXPECT_TRUE(frame.Options().OddFirstPrint);
  EXPECT_EQ(frame.c_OddFirst->checkState(), Qt::Checked);
  // With two pages the odd first order is still 1, 2, and only the stop before page 2 shows that
  // the option is on.
  EXPECT_EQ(Listed(), u"1 s2"_s);
  QTest::mouseClick(frame.i_OddFirst, Qt::LeftButton);
  EXPECT_EQ(frame.c_OddFirst->checkState(), Qt::Unchecked);
  // A sheet that cannot turn leaves the landscape picture without effect.
  frame.SetPrinter(new TUnturnablePrinter);
  // Setting the printer is enough to disable the picture; no separate update of the frame is
  // called here.
  EXPECT_FALSE(column.i_landscape->isEnabled());
  EXPECT_TRUE(column.i_Portrait->isEnabled());
  QTest::mouseClick(column.i_landscape, Qt::LeftButton);
  EXPECT_TRUE(column.r_Portrait->isChecked());
}

TEST_F(PrinterFrameTest, TheMouseOnABoxAndAClosedListGiveTheFocusBackToThePreview) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  TSheetSettingsColumn& column = Column();
  QWidget* preview = frame.PrintDocumentViewer;
  UsePdfPrinter();
  // The focus is taken away from the preview before each step, since otherwise a focus that never
  // moved would pass for one given back.
  const auto focusElsewhere = [&] {
    frame.e_Pages->setFocus();
    ASSERT_TRUE(TakesFocus(frame.e_Pages));
  };
  focusElsewhere();
  QTest::mouseClick(frame.c_StopPages, Qt::LeftButton);
  ASSERT_TRUE(TakesFocus(preview));
  EXPECT_EQ(frame.c_StopPages->checkState(), Qt::Checked);  // the click took effect
  focusElsewhere();
  QTest::mouseClick(column.r_Landscape, Qt::LeftButton);
  ASSERT_TRUE(TakesFocus(preview));
  EXPECT_EQ(frame.Printer()->GetOrientation(), TPrinterOrientation::poLandscape);
  for (QComboBox* list : {column.cb_PageAngle, frame.e_VisiblePage, frame.c_Printers}) {
    SCOPED_TRACE(list->objectName().toStdString());
    focusElsewhere();
    list->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }));
    // The list is closed without choosing anything, so it is the closing and not a new value that
    // returns the focus.
    list->hidePopup();
    // The offscreen platform leaves the drop-down's window active.
    Dialog()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Dialog()));
    ASSERT_TRUE(TakesFocus(preview));
  }
  // The keyboard keeps the focus where it is.
  frame.c_DocsSeparate->setFocus();
  ASSERT_TRUE(TakesFocus(frame.c_DocsSeparate));
  // The starting state is read and not assumed; the key only has to reverse it in the box and in
  // the options.
  const bool separate = frame.c_DocsSeparate->isChecked();
  QTest::keyClick(frame.c_DocsSeparate, Qt::Key_Space);
  EXPECT_NE(frame.c_DocsSeparate->isChecked(), separate);
  EXPECT_NE(frame.Options().FormulsSeparate, separate);
  // A focus change put off to the event loop would happen here, so the check after it does not
  // pass too early.
  QCoreApplication::processEvents();
  EXPECT_TRUE(TakesFocus(frame.c_DocsSeparate));
}

// At the window's least size every caption shows whole; the settings
// column scrolls instead of squeezing its controls.
TEST_F(PrinterFrameTest, AtItsLeastSizeTheWindowShowsEveryCaptionWhole) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  // The wait below also proves that the window accepts this size and is not held larger by its
  // contents.
  Dialog()->resize(695, 538);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Dialog()->size() == QSize(695, 538); }));
  QCoreApplication::processEvents();
  for (QAbstractButton* box : frame.findChildren<QAbstractButton*>()) {
    // Hidden buttons and those with only a picture have no caption that could be cut off.
    if (!box->isVisibleTo(&frame) || box->text().isEmpty())
      continue;
    // The width must reach the full size hint, because a narrower button cuts its text; for the
    // height the smaller minimum is enough.
    EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    EXPECT_GE(box->height(), box->minimumSizeHint().height()) << box->text().toStdString();
  }
}

TEST_F(PrinterFrameTest, AClickOnACaptionFocusesItsControl) {
  AddDocument(u"Pierwszy"_s, u"Kowalski"_s);
  TGorv2VCLCustomPrinterFrame& frame = Frame();
  TSheetSettingsColumn& column = Column();
  // Captions are compared as the labels hold them, with the ampersand of the shortcut and the line
  // breaks.
  const std::pair<QString, QWidget*> cases[] = {
      {u"Pro&fil:"_s, frame.c_Printers},
      {u"Drukowane warstwy:"_s, frame.cb_Layers},
      {u"Strony\ndo\ndruku:"_s, frame.e_Pages},
      {u"Obrót rysunku strony:"_s, column.cb_PageAngle},
      {u"Przesunięcie: (-) góra, (+) dół:"_s, column.e_MoveVert},
  };
  for (const auto& [caption, control] : cases) {
    SCOPED_TRACE(caption.toStdString());
    QLabel* label = nullptr;
    for (QLabel* candidate : frame.findChildren<QLabel*>())
      if (candidate->text() == caption)
        label = candidate;
    ASSERT_NE(label, nullptr);
    // The focus is put on a button first, so that each click has to move it to the control.
    frame.b_Apply->setFocus();
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(TakesFocus(control));
  }
}

}  // namespace
}  // namespace blankor::print
