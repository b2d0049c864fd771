// The sample form on the pages viewer with everything around its fields: a
// check error in the error box and beside its field, going to the field
// from the entry, hiding and showing it again, the choice list, a note, the
// calendar and a typed word offered again. Each window and panel is
// grabbed at 100 % and 200 % into the build folder.
#include <functional>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "core/text/date_pictures.h"
#include "core/ui/dictionary_box.h"
#include "core/ui/html_memo.h"
#include "core/xml/simple_xml.h"
#include "docview/data/document_data.h"
#include "docview/data/field_format_chars.h"
#include "docview/model/definition_registry.h"
#include "docview/model/form_definition.h"
#include "docview/panels/calendar_window.h"
#include "docview/panels/choice_window.h"
#include "docview/panels/error_box.h"
#include "docview/panels/error_box_fill.h"
#include "docview/panels/field_actions.h"
#include "docview/panels/field_panels.h"
#include "docview/panels/notes_window.h"
#include "docview/panels/page_view_install.h"
#include "docview/panels/resource_form.h"
#include "docview/sample_document.h"
#include "docview/view/dokument.h"
#include "docview/view/field_state.h"
#include "docview/view/page_notes.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/rysownik.h"
#include "formdef/drawing/selected_font.h"
#include "platform/message_box.h"
#include "store/app_tables.h"
#include "store/dictionary_file.h"
#include "store/store_fixture.h"

namespace blankor::docview {
namespace {

using namespace Qt::StringLiterals;
using calc::IPelvor_DataField;

// Works the sample form as a user would, with mouse, keys and menus, and then checks the
// document's data. SetUp builds the module, document, definition, data and viewer in that order,
// and TearDown lets go of them with the viewer first. Field finds the overlay of a symbol and
// Hover brings the mouse over it, which opens its panels after a delay. The windows are modal, so
// WhenOpen has to be scheduled before the call that opens one: that call returns only once the
// window is closed.
void SaveGrab(const QImage& image, const QString& name) {
  QDir().mkpath(QStringLiteral(GRAB_DIR));
  image.save(QStringLiteral(GRAB_DIR "/") + name + u".png"_s);
}

// The window as drawn at 100 % and at 200 %.
void SaveGrabs(QWidget& window, const QString& name) {
  SaveGrab(window.grab().toImage(), name + u"_100"_s);
  QPixmap twice(window.size() * 2);
  // With the ratio of 2 the window is drawn at double size over the whole pixmap; without it the
  // drawing would fill only the top-left quarter.
  twice.setDevicePixelRatio(2);
  // A new pixmap has undefined content, so it is filled before the window is drawn on it.
  twice.fill(Qt::white);
  window.render(&twice);
  SaveGrab(twice.toImage(), name + u"_200"_s);
}

// Runs `drive` on the modal window of type T once it is open; a window
// opened by a deferred action comes some events later.
template <class T>
void WhenOpen(std::function<void(T&)> drive, int triesLeft = 100) {
  // The first try comes as soon as the event loop runs, which is normally the loop of the modal
  // window itself. After that up to 100 tries follow 10 ms apart, about a second in total.
  QTimer::singleShot(triesLeft == 100 ? 0 : 10, [drive = std::move(drive), triesLeft]() mutable {
    // The cast gives null both when no modal window is open and when the open one has another
    // type, so either case leads to another try.
    auto* window = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (window == nullptr && triesLeft > 0)
      return WhenOpen<T>(std::move(drive), triesLeft - 1);
    ASSERT_NE(window, nullptr);
    // The window must be on screen before `drive` sends it keys or grabs it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    drive(*window);
  });
}

class PanelsOnTheSample : public store::test::StoreTest {
 protected:
  static void SetUpTestSuite() {
    core::StartSimpleXML();
    formdef::InstallFontSubstitutions();
  }
  static void TearDownTestSuite() { core::ShutDownSimpleXML(); }

  void SetUp() override {
    // The factories and windows set here are shared by the whole process, so TearDown takes them
    // out again.
    InstallPageViewWindows();
    module = testing_support::LoadSample();
    ASSERT_TRUE(module->GetActive());
    doc = testing_support::NewDocument(module.get());
    const auto param = testing_support::SampleFormParam();
    GetDefinicjaFormularza(param.get(), doc.get(), definition);
    ASSERT_TRUE(definition);
    data = core::New<TGorv5DaneDokumentu>(doc.get(), u"2024"_s, definition.get());
    // The identifier "123" is too short on purpose and gives the check error of the first test.
    // Fields 4 and 7 stay empty for the calendar and the choice list.
    const std::pair<QString, QString> values[] = {{u"1"_s, u"123"_s},    {u"2"_s, u"KOWALSKA"_s},
                                                  {u"3"_s, u"ANNA"_s},   {u"5"_s, u"2024"_s},
                                                  {u"10"_s, u"85000"_s}, {u"11"_s, u"3000"_s}};
    for (const auto& [symbol, text] : values)
      if (IntfPtr<IPelvor_DataField> field = data->DataFieldBySymbol(symbol))
        field->SetInputText(text);
    // One calculation after the inputs brings the results and the errors up to date before the
    // viewer shows them.
    data->Calculate(nullptr, false, true, false, true);

    viewer = std::make_unique<TFMPagesViewer>();
    viewer->resize(700, 900);
    viewer->SetFieldRectCreating(true);
    viewer->SetFieldRectVisible(true);
    viewer->SetEditing(true);
    document = viewer->DodajNowyDokument();
    document->SetDefFormularza(definition.get());
    document->SetDaneDokumentu(data.get());
    viewer->show();
    // The tests turn scene positions into mouse positions, so the layout has to be settled before
    // they start.
    viewer->Realign();
    QApplication::processEvents();
  }

  void TearDown() override {
    // The viewer goes first because its document and overlays work on the data and the definition
    // released below.
    viewer.reset();
    SetFieldEditorFactory(nullptr);
    SetFieldPanelFactory({});
    SetNotesWindow(nullptr);
    SetFieldWindows({});
    data = nullptr;
    definition = nullptr;
    doc = nullptr;
    // TearDown also runs when SetUp stopped early, so the module may be missing here.
    if (module)
      module->SetActive(false);
  }

  TFieldRectangle* Field(const QString& symbol) {
    TFMRysownik* page = viewer->GetRysownik(0);
    // The page is drawn before the search so that its field overlays are there. Only the first
    // page is looked at, and a symbol it does not have gives null.
    page->TworzRysunek();
    for (int32_t i = 0; i < page->FieldRectangleCount(); ++i)
      if (page->GetFieldRectangle(i)->FieldSymbol() == symbol)
        return page->GetFieldRectangle(i);
    return nullptr;
  }

  void Hover(TFieldRectangle* field) {
    const QPoint at = viewer->mapFromScene(field->sceneBoundingRect().center());
    // Moves the field to the middle of the view, leaving room for panels on both sides. With the
    // middle at 400 and the field at 700 the scroll is -300.
    viewer->ScrollBy(QPointF(0, viewer->viewport()->rect().center().y() - at.y()));
    QApplication::processEvents();
    // The position is mapped anew because the scroll has just moved the field.
    QTest::mouseMove(viewer->viewport(), viewer->mapFromScene(field->sceneBoundingRect().center()));
    QApplication::processEvents();
  }

  // Inside its bubble's outline a panel looks the same with the page under
  // it taken away: nothing under it shows through to mix with its texts.
  void ExpectHidesThePage(const TCalloutPanel& panel, const std::string& name) {
    // The strip on the call-out's side is cut off, since beside the pointer the page may rightly
    // be seen. The margin is in panel units and is multiplied by the scale to match the scene
    // rectangle.
    const qreal margin = kCalloutLength + 2;
    const QPointF scale = panel.PanelScale();
    QRectF body = panel.SceneRect();
    switch (panel.Callout()) {
      case TCalloutPosition::Left:
        body.setLeft(body.left() + margin * scale.x());
        break;
      case TCalloutPosition::Right:
        body.setRight(body.right() - margin * scale.x());
        break;
      case TCalloutPosition::Top:
        body.setTop(body.top() + margin * scale.y());
        break;
      case TCalloutPosition::Bottom:
        body.setBottom(body.bottom() - margin * scale.y());
        break;
    }
    // Four more pixels on each side keep the edge of the bubble out of the comparison.
    const QRect inside = viewer->mapFromScene(body).boundingRect().adjusted(4, 4, -4, -4);
    const QImage over = viewer->grab(inside).toImage();
    TFMRysownik* page = viewer->GetRysownik(0);
    // The same part of the view is grabbed with and without the page; a panel that let the page
    // through would give two different pictures.
    page->setVisible(false);
    const QImage alone = viewer->grab(inside).toImage();
    page->setVisible(true);
    // The comparison says something about the panel only if it was not closed in the meantime.
    ASSERT_TRUE(panel.Shown()) << name;
    EXPECT_EQ(over, alone) << name << ": the page shows through";
  }

  // What the viewer window's error strip shows.
  void FillDocumentErrors(TFMErrorBox& box) {
    box.Clear();
    // The hidden IDs are kept by the document, so they outlast the clearing of the box and apply
    // to the new entries.
    box.SetHideErrors(document->HideErrors());
    FillErrorBoxForDocument(definition.get(), data.get(), box, true, false);
    for (int32_t i = 0; i < data->DataFieldCount(); ++i) {
      const IntfPtr<IPelvor_DataField> field = data->GetDataField(i);
      // A missing field gives a null value and is skipped below together with the fields of type
      // vt_Bool.
      const IntfPtr<calc::IPelvor_Value> value = field ? field->GetFieldValue() : nullptr;
      if (!value || value->ValueType() == calc::TPelvor_ValueType::vt_Bool)
        continue;
      // A field adds to the box when it has an error or a note; the other fields are passed over.
      if (field->ErrorCount() > 0 || !FieldNotes(field.get()).isEmpty())
        FillErrorBoxForField(definition.get(), data.get(), box, field.get(), true, true, false);
    }
    box.Arrange();
  }

  // The open editor's context menu item of that name, brought up to date.
  QAction* EditorMenuItem(TFieldRectangle* field, const char* name) {
    // The menu belongs to the open editor, so the editor is started first; when it refuses, the
    // result is null. The item is then found by its object name.
    if (!viewer->GetTopEditorControler()->StartEditor(field, false, false))
      return nullptr;
    IMainFieldEditor* editor = viewer->GetRysownik(0)->GetFieldEditor();
    QMenu* menu = editor != nullptr ? editor->GetContextMenu() : nullptr;
    return menu != nullptr ? menu->findChild<QAction*>(QLatin1StringView(name)) : nullptr;
  }

  IntfPtr<modules::TFormul3DLL> module;
  IntfPtr<calc::TFormul3Fields> doc;
  IntfPtr<IGorv5DefinicjaFormularza> definition;
  IntfPtr<TGorv5DaneDokumentu> data;
  std::unique_ptr<TFMPagesViewer> viewer;
  // Made by the viewer and not deleted here; it must not be used once the viewer is reset.
  TFMDokument* document = nullptr;
};

// The sample's identifier "123" has 3 digits, so it breaks this rule until a test changes it.
const QString kIdentifierError =
    u"Identyfikator podatkowy (poz. 1) musi mieć 10 cyfr (NIP) lub 11 cyfr (PESEL)."_s;

TEST_F(PanelsOnTheSample, ACheckErrorShowsInTheBoxLeadsToItsFieldAndHidesAndShowsAgain) {
  TFMErrorBox box;
  box.resize(520, 60);
  box.SetAutoHeight(true);
  box.show();
  QString followed;
  box.OnGotoLink = [&](QObject*, const QString& link) { followed = link; };
  // The box only reports the wish to hide or show; the document keeps the list, which the next
  // filling hands back to the box.
  box.OnHideError = [&](QObject*, const QString& id, bool hide) {
    hide ? document->AddHideError(id) : document->RemoveHideError(id);
  };
  FillDocumentErrors(box);
  int entry = -1;
  for (int i = 0; i < box.Count(); ++i)
    if (box.GetErrRec(i).Text == kIdentifierError)
      entry = i;
  ASSERT_GE(entry, 0) << box.ErrorsAsText().toStdString();
  // A copy, because the box is cleared and filled again below while the ID and the link are still
  // needed.
  const TErrRec error = box.GetErrRec(entry);
  EXPECT_EQ(error.Link, data->GetID() + u"#1"_s);
  SaveGrabs(box, u"error_box"_s);

  TFMErrorBox::TMainFMXHTMLLabel* label = nullptr;
  // Labels stand in order of seriousness and records in order of adding, so the label is found by
  // the index it carries and not by its place.
  for (auto* shown : box.Labels())
    if (shown->MyIndex() == entry)
      label = shown;
  ASSERT_NE(label, nullptr);
  label->PrepareButtons(true);
  QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, label->height() / 2));
  ASSERT_EQ(followed, error.Link);
  // The field symbol follows the last "#": a link ending in "#1" leads to field "1".
  TFieldRectangle* identifier = Field(followed.section(u'#', -1));
  ASSERT_NE(identifier, nullptr);
  ASSERT_TRUE(viewer->GetTopEditorControler()->StartEditor(identifier, false, false));
  EXPECT_TRUE(identifier->Selected()) << "the entry leads to its field";

  label->OpenMenu(false, QPoint(0, 0));
  TResourceForm::FindControl(label->PopupMenu(), kMenuTagHide)->Click();
  // The menu acts later than the click, so the document is watched until the ID arrives.
  ASSERT_TRUE(QTest::qWaitFor([&] { return document->IsHideError(error.ID); }));
  FillDocumentErrors(box);
  for (auto* shown : box.Labels())
    EXPECT_NE(shown->Text(), kIdentifierError) << "hidden";

  box.SetHidenVisible(true);
  box.Arrange();
  // The box was filled again and the old label pointer is out of date; the entry is looked up by
  // its ID because its index may have changed.
  for (auto* shown : box.Labels())
    if (shown->ErrRec().ID == error.ID)
      label = shown;
  ASSERT_TRUE(label->ErrRec().Hide);
  label->OpenMenu(true, QPoint(0, 0));
  TResourceForm::FindControl(label->PopupMenu(), kMenuTagHide)->Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !document->IsHideError(error.ID); }));
  // Switched off before the last check, which would otherwise also pass for an entry that is still
  // hidden.
  box.SetHidenVisible(false);
  FillDocumentErrors(box);
  EXPECT_TRUE(std::any_of(box.Labels().begin(), box.Labels().end(), [](auto* shown) {
    return shown->Text() == kIdentifierError;
  })) << "shown again";
}

TEST_F(PanelsOnTheSample, TheFieldsPanelsSitBesideItAtBothZooms) {
  // A field in the left half, which the viewer shows at both zooms.
  const IntfPtr<IPelvor_DataField> income = data->DataFieldBySymbol(u"10"_s);
  // A negative income breaks a check, so the field gets an error for its info panel to show.
  income->SetInputText(u"-5"_s);
  document->Calculate(income.get());
  ASSERT_GT(income->ErrorCount(), 0);
  for (const qreal zoom : {1.0, 2.0}) {
    viewer->SetPageScale({zoom, 1});
    viewer->Realign();
    QApplication::processEvents();
    const QString suffix = QString::number(qRound(zoom * 100));

    // The overlay is looked up in each round, after the new zoom has been laid out.
    TFieldRectangle* identifier = Field(u"10"_s);
    ASSERT_NE(identifier, nullptr);
    Hover(identifier);
    TInfoPanel* info = nullptr;
    // The panel opens some time after the mouse arrives, so the condition fetches it again on each
    // try.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (info = InfoPanelOf(*identifier)) != nullptr && info->Shown(); }));
    EXPECT_TRUE(info->ErrorsAsText().contains(u"nie może być ujemna"_s))
        << info->ErrorsAsText().toStdString();
    // A panel that is still fading in is partly transparent, and the page would show through it.
    ASSERT_TRUE(QTest::qWaitFor([info] { return !info->Fading(); }));
    const QRectF field = identifier->sceneBoundingRect();
    const QRectF bubble = info->SceneRect();
    // The bubble may lie above or below, but must not cover the field; the next two checks make
    // sure that it overlaps the field's width and so stays near it.
    EXPECT_TRUE(bubble.top() >= field.bottom() || bubble.bottom() <= field.top())
        << suffix.toStdString();
    EXPECT_LT(bubble.left(), field.right()) << suffix.toStdString();
    EXPECT_GT(bubble.right(), field.left()) << suffix.toStdString();
    ASSERT_FALSE(info->ErrorBox->Labels().empty());
    // The last label reaches lowest, so if it fits the view of the box, the ones above it fit too.
    const auto* label = info->ErrorBox->Labels().back();
    EXPECT_LE(label->geometry().bottom(), info->Panel->viewport()->height() + 1)
        << "the message fits its bubble";
    ExpectHidesThePage(*info, "info panel at " + suffix.toStdString());
    SaveGrab(viewer
                 ->grab(viewer->mapFromScene(field.united(bubble))
                            .boundingRect()
                            .adjusted(-12, -12, 12, 12))
                 .toImage(),
             u"info_panel_"_s + suffix);

    TFieldRectangle* born = Field(u"4"_s);
    ASSERT_NE(born, nullptr);
    Hover(born);
    TButtonsPanel* buttons = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (buttons = ButtonsPanelOf(*born)) != nullptr && buttons->Shown(); }));
    EXPECT_TRUE(buttons->IsCalendar);
    ASSERT_TRUE(QTest::qWaitFor([buttons] { return !buttons->Fading(); }));
    const QRectF date = born->sceneBoundingRect();
    const QRectF bar = buttons->SceneRect();
    // The field is shrunk by 1 on each side, so a bar that merely touches it does not count as
    // covering it.
    EXPECT_FALSE(bar.intersects(date.adjusted(1, 1, -1, -1))) << suffix.toStdString();
    // The bar stands to the left of the field or above it, so one of the two distances has to be
    // nearly zero: its right edge to the field's left, or its bottom to the field's top.
    EXPECT_LT(std::min(std::abs(bar.right() - date.left()), std::abs(bar.bottom() - date.top())), 1)
        << "the buttons touch the field at " << suffix.toStdString();
    ExpectHidesThePage(*buttons, "buttons panel at " + suffix.toStdString());
    // A button that the field does not use is hidden and has nothing to check.
    for (const core::TFMXSpeedButton* button : {buttons->bHelp, buttons->bCalendar})
      if (button->isVisible())
        EXPECT_TRUE(button->rect().contains(button->Image()->geometry()))
            << "the whole picture shows at " << suffix.toStdString();
    SaveGrab(
        viewer
            ->grab(viewer->mapFromScene(date.united(bar)).boundingRect().adjusted(-12, -12, 12, 12))
            .toImage(),
        u"buttons_panel_"_s + suffix);
  }
}

// Where a label's text is inked, in the coordinates of `to`: the label drawn
// without its buttons, every pixel unlike its background.
QRect InkedRect(const TFMErrorBox::TMainFMXHTMLLabel& label, const QWidget& to) {
  QImage image(label.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // Only the label's own background and text are drawn: without the DrawChildren flag its buttons
  // stay out of the picture. render is not const, hence the cast, and the label itself is not
  // changed by it.
  const_cast<TFMErrorBox::TMainFMXHTMLLabel&>(label).render(&image, {}, {},
                                                            QWidget::DrawWindowBackground);
  const QRgb background = QColor::fromRgba(label.Background()).rgba();
  QRect inked;
  // Row 0 is passed over, so a line along the top edge is not taken for text.
  for (int y = 1; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background)
        inked |= QRect(x, y, 1, 1);
  return inked.translated(label.mapTo(&to, QPoint(0, 0)));
}

TEST_F(PanelsOnTheSample, TheBubblesCloseButtonLeavesItsTextFreeAndTheBubbleHasNoEmptyBand) {
  // A wide field's messages on one line each; a narrow field's bubble is half
  // as wide and wraps its message.
  const struct {
    QString symbol;
    QString input;
    QString ending;
    int lines;
  } cases[] = {{u"10"_s, u"-5"_s, u"nie może być ujemna."_s, 1},
               {u"5"_s, u"1999"_s, u"2000–2100."_s, 2}};
  // Each case runs twice, once with the bubble below the field and once above it, and has to give
  // the same number of lines both times.
  for (const auto& c : cases) {
    const std::string name = c.symbol.toStdString();
    // The round with the bubble above makes the viewer lower, so the next case starts again from
    // the full size.
    viewer->resize(700, 900);
    const IntfPtr<IPelvor_DataField> value = data->DataFieldBySymbol(c.symbol);
    value->SetInputText(c.input);
    document->Calculate(value.get());
    TFieldRectangle* field = Field(c.symbol);
    ASSERT_NE(field, nullptr);
    Hover(field);
    TInfoPanel* info = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (info = InfoPanelOf(*field)) != nullptr && info->Shown(); }));
    info->Open(false);
    ASSERT_TRUE(QTest::qWaitFor([info] { return !info->Fading(); }));
    // Below the field with the button top-right, then above it (the view
    // ending just under the field) with the button bottom-left.
    for (const TCalloutPosition callout : {TCalloutPosition::Top, TCalloutPosition::Bottom}) {
      if (callout == TCalloutPosition::Bottom) {
        const int at = viewer->mapFromScene(field->sceneBoundingRect().bottomLeft()).y();
        // Takes away the height below the field except for 4 pixels. With a viewer of 900, a
        // viewport of 880 and the field's bottom at 460 the new height is 900 - 880 + 460 + 4 =
        // 484.
        viewer->resize(viewer->width(), viewer->height() - viewer->viewport()->height() + at + 4);
        QApplication::processEvents();
        // The side is chosen while arranging, so the panel has to be arranged again for the new
        // height.
        info->Arrange();
      }
      const auto& labels = info->ErrorBox->Labels();
      ASSERT_TRUE(std::any_of(labels.begin(), labels.end(), [&](auto* label) {
        return label->Text().endsWith(c.ending);
      })) << info->ErrorsAsText().toStdString();
      EXPECT_EQ(info->Callout(), callout) << name;
      ASSERT_TRUE(info->bCloseInfoPanel->isVisible());
      const QRect close = info->bCloseInfoPanel->geometry();
      QRect allText;
      int linesHeight = 0;
      for (const auto* label : labels) {
        const QRect text = InkedRect(*label, *info);
        const int lineHeight = QFontMetrics(label->font()).height();
        // More than one line less and no more than the expected count: for two lines of 15 the ink
        // must be higher than 15 and at most 30. This proves that the message wrapped as the case
        // says.
        ASSERT_GT(text.height(), (c.lines - 1) * lineHeight) << name;
        ASSERT_LE(text.height(), c.lines * lineHeight) << name;
        EXPECT_FALSE(close.intersects(text))
            << name << ": close button at (" << close.x() << ", " << close.y() << ", "
            << close.width() << " x " << close.height() << "), text at (" << text.x() << ", "
            << text.y() << ", " << text.width() << " x " << text.height() << ")";
        allText |= text;
        linesHeight += c.lines * lineHeight;
      }
      // The bottom of a QRect is its last row, so the lowest row inside the bubble is its height
      // less 1.
      EXPECT_LE(allText.bottom(), info->height() - 1)
          << name << ": the text lies inside the bubble";
      // Each label keeps 2 above and below its lines.
      EXPECT_LE(info->height(), linesHeight + kCalloutLength + 4 * int(labels.size()) + 2)
          << name << ": bubble " << info->height() << ", lines " << linesHeight;
      SaveGrab(info->grab().toImage(),
               u"info_panel_field_"_s + c.symbol +
                   (callout == TCalloutPosition::Top ? u"_below"_s : u"_above"_s));
    }
  }
}

TEST_F(PanelsOnTheSample, TheChoiceWindowFiltersAsTypedAndSetsTheField) {
  TFieldRectangle* office = Field(u"7"_s);
  ASSERT_NE(office, nullptr);
  Hover(office);
  int shownAtFirst = 0;
  // Scheduled before FieldListClick, which does not return until the window is closed.
  WhenOpen<TFMOknoWyboru>([&](TFMOknoWyboru& window) {
    shownAtFirst = window.ListBox->count();
    QTest::keyClicks(window.eSzukaj, u"12"_s);
    // The list is filtered some time after the keys, so the count is awaited: "12" leaves one of
    // the four rows.
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.ListBox->count() == 1; }));
    SaveGrabs(window, u"choice_window"_s);
    // Down moves from the search box to the row that is left, which OK then accepts.
    QTest::keyClick(window.eSzukaj, Qt::Key_Down);
    window.bOK->click();
  });
  FieldListClick(*office);
  EXPECT_EQ(shownAtFirst, 4);
  EXPECT_TRUE(
      data->DataFieldBySymbol(u"7"_s)->GetOutputText().contains(u"Krakowie"_s, Qt::CaseInsensitive))
      << data->DataFieldBySymbol(u"7"_s)->GetOutputText().toStdString();
}

TEST_F(PanelsOnTheSample, ANoteIsWrittenInTheNotesWindowAndShownByTheField) {
  TFieldRectangle* surname = Field(u"2"_s);
  ASSERT_NE(surname, nullptr);
  Hover(surname);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return ButtonsPanelOf(*surname) != nullptr && ButtonsPanelOf(*surname)->Shown(); }));
  TButtonsPanel* buttons = ButtonsPanelOf(*surname);
  EXPECT_FALSE(buttons->IsNotes) << "no note yet";
  WhenOpen<TFMNotesForm>([&](TFMNotesForm& window) {
    ASSERT_EQ(window.NoteControls().size(), 2u) << "the document's note and the field's";
    EXPECT_EQ(window.windowTitle(), u"Notatki w: "_s + document->GetShortCaption());
    // Control 0 holds the note of the document, control 1 the note of the field.
    window.NoteControls()[1]->Memo->SetEditText(u"Sprawdzić pisownię nazwiska."_s);
    SaveGrabs(window, u"notes_window"_s);
    window.bAccept->click();
  });
  // This call opens the notes window and comes back after it was accepted, so the note can be read
  // right after it.
  ASSERT_TRUE(buttons->KeyDown(Qt::Key_F4, {})) << "F4 writes a note where none is";
  EXPECT_EQ(data->DataFieldBySymbol(u"2"_s)->GetNotes(), u"Sprawdzić pisownię nazwiska."_s);
  EXPECT_EQ(surname->BackgroundColor(), kNotesColor);
  // The mouse has to leave the field and come back for the info panel to open with the new note.
  Hover(Field(u"3"_s));
  Hover(surname);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return InfoPanelOf(*surname) != nullptr && InfoPanelOf(*surname)->Shown(); }));
  EXPECT_TRUE(InfoPanelOf(*surname)->ErrorsAsText().contains(u"Sprawdzić pisownię nazwiska."_s));
  // The panel keeps its flags until they are read again, so the new note does not show in IsNotes
  // by itself.
  buttons->ReadFlags();
  EXPECT_TRUE(buttons->IsNotes);
}

TEST_F(PanelsOnTheSample, TheCalendarSetsADateField) {
  TFieldRectangle* born = Field(u"4"_s);
  ASSERT_NE(born, nullptr);
  Hover(born);
  WhenOpen<TCalendarForm>([&](TCalendarForm& window) {
    EXPECT_EQ(window.MainDate(), QDate::currentDate()) << "an empty field starts today";
    // The window opened on today's date, so a fixed day in the past shows that the chosen value
    // and not the starting one reaches the field.
    window.SetMainDate(QDate(1985, 1, 15));
    SaveGrabs(window, u"calendar_window"_s);
    window.bOK->click();
  });
  FieldCalendarClick(*born);
  // The value is asked for as a date, which is null for a field of another kind, and compared as a
  // day instead of as formatted text.
  const IntfPtr<calc::IPelvor_DateValue> value =
      data->DataFieldBySymbol(u"4"_s)->GetFieldValue().Query<calc::IPelvor_DateValue>();
  ASSERT_TRUE(value);
  EXPECT_EQ(platform::DateTimeToQDate(value->GetValue()), QDate(1985, 1, 15))
      << data->DataFieldBySymbol(u"4"_s)->GetOutputText().toStdString();
}

TEST_F(PanelsOnTheSample, ATypedWordIsOfferedAgainInTheSameFieldNextTime) {
  const IntfPtr<core::TINIDataBase> db = Open();
  const IntfPtr<store::TPelvor_DataStreamDefaultFile> defaults(
      core::New<store::TPelvor_DataStreamDefaultFile>(db, u"F1"_s));
  defaults->SetAsString(u"DictCaptions"_s, u"NAZWISKA=Nazwiska"_s);
  // The alias sends words typed under NAZWISKO to the dictionary NAZWISKA, whose caption is set in
  // the line above.
  defaults->SetAsString(u"DictAliases"_s, u"NAZWISKO=NAZWISKA"_s);
  const IntfPtr<store::TPelvor_DataStreamFile> area(
      core::New<store::TPelvor_DataStreamFile>(db, u"F1"_s));
  const IntfPtr<store::TPelvor_DictionaryFile> dictionary(
      core::New<store::TPelvor_DictionaryFile>(defaults.get(), area.get(), u""_s, u"F1"_s, db));
  // From here on the pages reach the dictionary through the viewer's events, which the next calls
  // on the page go through.
  viewer->SetSuggestionWords(DictionaryEventsOf(dictionary));
  TFMRysownik& page = *viewer->GetRysownik(0);

  // Leaving the field after typing stores the word; the next edit asks for it.
  page.SaveDictionaryStrings(u"NAZWISKO"_s, u"KOWALSKA"_s);
  // Both flags are filled by the call; `exists` starts as false so that true can only come from
  // the dictionary.
  bool separate = false;
  bool exists = false;
  const QString words = page.GetDictionaryStrings(u"NAZWISKO"_s, separate, exists);
  ASSERT_TRUE(exists);
  EXPECT_EQ(words, u"KOWALSKA\r\n"_s);

  QWidget window;
  window.resize(320, 200);
  auto* edit = new core::THTMLMemo(&window);
  edit->setGeometry(10, 10, 200, 28);
  auto* box = new core::TKemoLibDictionaryBox(&window);
  // A line break ends the last word as well, so a plain split of "KOWALSKA\r\n" would offer an
  // empty second word.
  const QStringList offered = words.split(u"\r\n"_s, Qt::SkipEmptyParts);
  box->SetStrings(&offered);
  box->SetEditControl(edit);
  box->SetEnable(true);
  window.show();
  window.activateWindow();
  // A window that is not active cannot give its edit the focus, and the keys below need it there.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  edit->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->hasFocus(); }));
  // The two letters begin the stored word, which is enough for the box to open with it.
  QTest::keyClicks(edit, u"KO"_s);
  ASSERT_TRUE(QTest::qWaitFor([&] { return box->Visible(); }));
  ASSERT_EQ(box->ListBox()->count(), 1);
  EXPECT_EQ(box->ListBox()->item(0)->text(), u"KOWALSKA"_s);
  SaveGrabs(window, u"suggestion_words"_s);
}

// A window whose store did not open has no dictionary: its fields offer no
// words and keep none, and typing in them goes on.
TEST_F(PanelsOnTheSample, WithoutADictionaryNoWordIsOfferedOrKept) {
  // Without a dictionary the three handlers stay empty, and the page has to work without calling
  // them.
  const TSuggestionWordsEvents events = DictionaryEventsOf(nullptr);
  EXPECT_FALSE(events.OnGetDictionaryStrings);
  EXPECT_FALSE(events.OnSaveNewDictionaryStrings);
  EXPECT_FALSE(events.OnDeleteDictionaryStrings);
  viewer->SetSuggestionWords(events);
  TFMRysownik& page = *viewer->GetRysownik(0);
  page.SaveDictionaryStrings(u"NAZWISKO"_s, u"KOWALSKA"_s);
  bool separate = false;
  // Starts as true, so the check for false shows that the call itself set it.
  bool exists = true;
  EXPECT_TRUE(page.GetDictionaryStrings(u"NAZWISKO"_s, separate, exists).isEmpty());
  EXPECT_FALSE(exists);
}

TEST_F(PanelsOnTheSample, TheEditorsMenuOpensTheFieldsWindows) {
  TFieldRectangle* born = Field(u"4"_s);
  ASSERT_NE(born, nullptr);
  QAction* calendar = EditorMenuItem(born, "Calendar");
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar->isEnabled());
  EXPECT_TRUE(EditorMenuItem(born, "EditNote")->isEnabled());
  EXPECT_TRUE(EditorMenuItem(born, "FieldHelp")->isEnabled()) << "help through the panels' hook";
  // Scheduled before the menu item is triggered, since it has to be waiting when the calendar
  // opens.
  WhenOpen<TCalendarForm>([](TCalendarForm& window) {
    window.SetMainDate(QDate(1990, 6, 30));
    window.bOK->click();
  });
  // The item is fetched again because the call starts the editor anew and brings its menu up to
  // date.
  EditorMenuItem(born, "Calendar")->trigger();
  const IntfPtr<IPelvor_DataField> field = data->DataFieldBySymbol(u"4"_s);
  // The menu opens the calendar later than the trigger returns, so the field is watched until the
  // chosen day is in it.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    const IntfPtr<calc::IPelvor_DateValue> value =
        field->GetFieldValue().Query<calc::IPelvor_DateValue>();
    return platform::DateTimeToQDate(value->GetValue()) == QDate(1990, 6, 30);
  })) << field->GetOutputText().toStdString();
  // Spaces are dropped on both sides, so the comparison looks at the date and not at how the
  // editor spaces it.
  EXPECT_EQ(QString(born->Text()).remove(u' '), field->GetOutputText().remove(u' '))
      << "the open editor loaded the accepted value";
}

// The adder's window comes with a later version: its command says so.
TEST_F(PanelsOnTheSample, TheAdderSaysItsWindowIsNotAvailable) {
  // Takes the place of real message boxes and records them, so no window has to be closed by hand.
  const platform::ScriptedMessageBoxes boxes;
  TFieldRectangle* income = Field(u"10"_s);
  ASSERT_NE(income, nullptr);
  const QString before = data->DataFieldBySymbol(u"10"_s)->GetOutputText();
  FieldAdderClick(*income);
  ASSERT_EQ(boxes.shown().size(), 1);
  EXPECT_EQ(boxes.shown()[0].text,
            u"Okno sumatora nie jest jeszcze dostępne w tej wersji programu."_s);
  // The command only shows the message; the value of the field must come through unchanged.
  EXPECT_EQ(data->DataFieldBySymbol(u"10"_s)->GetOutputText(), before);
}

TEST_F(PanelsOnTheSample, TheTextEditorChoosesADefinedValueOfItsField) {
  TFieldRectangle* surname = Field(u"2"_s);
  QAction* none = EditorMenuItem(surname, "SelectText");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->text(), u"Wybierz zdefiniowaną wartość pola"_s);
  // The item is in the menu of a text field in any case and is disabled where there is nothing to
  // choose from.
  EXPECT_FALSE(none->isEnabled()) << "a field without defined texts";

  TFieldRectangle* office = Field(u"7"_s);
  QAction* choose = EditorMenuItem(office, "SelectText");
  ASSERT_NE(choose, nullptr);
  ASSERT_TRUE(choose->isEnabled());
  // The same choice as in the filter test, this time reached from the menu of the open editor.
  WhenOpen<TFMOknoWyboru>([](TFMOknoWyboru& window) {
    QTest::keyClicks(window.eSzukaj, u"12"_s);
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.ListBox->count() == 1; }));
    QTest::keyClick(window.eSzukaj, Qt::Key_Down);
    window.bOK->click();
  });
  choose->trigger();
  const IntfPtr<IPelvor_DataField> field = data->DataFieldBySymbol(u"7"_s);
  // As with the calendar, the window opens after the trigger has returned, so the result is
  // awaited.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    return field->GetOutputText().contains(u"Krakowie"_s, Qt::CaseInsensitive);
  })) << field->GetOutputText().toStdString();
  EXPECT_EQ(viewer->GetRysownik(0)->GetFieldEditor()->Fieldrectangle(), office)
      << "the editor stays open on the field";
}

}  // namespace
}  // namespace blankor::docview
