// The frame's bottom strip: the printed layers, the pages list typed by the
// user, the page mode and order options, the stop marks and the notice
// shown in the preview's place when the visible page is not printed.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "platform/message_box.h"
#include "platform/number_conversion.h"
#include "platform/string_list.h"
#include "print/frame/frame_pictures.h"
#include "print/frame/printer_frame.h"
#include "print/frame/printer_frame_states.h"
#include "print/frame/sheet_settings_column.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

// A click on a grayed box ticks it, as on a plain one.
void OnBoxClicked(QCheckBox* Box, QWidget* Receiver, std::function<void(bool)> Changed) {
  // Once a box has shown the partial state, Qt makes it tristate and clicks cycle unchecked,
  // partial, checked. A click on an empty box thus lands on partial and is raised to checked here,
  // while a checked one goes to unchecked. The clicked signal does not follow setCheckState, so
  // correcting the state does not call this again.
  core::GuardedConnect(Box, &QCheckBox::clicked, Receiver, [Box, Changed] {
    const bool on = Box->checkState() != Qt::Unchecked;
    Box->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    Changed(on);
  });
}

// The clicked state of a box and the action toggling it.
void ShowBox(QCheckBox* Box, QAction* Item, Qt::CheckState State) {
  // An action knows only on and off, so a partial box leaves it unchecked.
  Box->setCheckState(State);
  if (Item != nullptr)
    Item->setChecked(State == Qt::Checked);
}

}  // namespace

void TGorv2VCLCustomPrinterFrame::BuildLayers(QLayout* Strip) {
  auto* column = new QVBoxLayout;
  auto* caption = new QHBoxLayout;
  auto* layersLabel = new QLabel(u"Drukowane warstwy:"_s, this);
  caption->addWidget(layersLabel, 1);
  i_LayersHint = new TOptionPicture(TFramePictureKind::Help, u"i_LayersHint"_s, this);
  caption->addWidget(i_LayersHint);
  column->addLayout(caption);
  cb_Layers = new QListWidget(this);
  cb_Layers->setObjectName(u"cb_Layers"_s);
  layersLabel->setBuddy(cb_Layers);
  cb_Layers->setMaximumSize(125, 80);
  // itemChanged also fires when code changes an item, so the flag keeps FillLayers from being
  // taken for a series of user clicks.
  core::GuardedConnect(cb_Layers, &QListWidget::itemChanged, this, [this] {
    if (!IsUpdateFrame)
      LayersChecked();
  });
  column->addWidget(cb_Layers);
  // The cast is unchecked: Strip has to be a box layout, here and in the other builders of the
  // strip.
  static_cast<QBoxLayout*>(Strip)->addLayout(column);
}

// Builds the page selector with its step buttons and returns the grid, so that the caller can
// place more in it.
QGridLayout* TGorv2VCLCustomPrinterFrame::BuildVisiblePage(QLayout* Strip) {
  auto* column = new QGridLayout;
  l_VisiblePage = new QLabel(u"Widoczna stron&a:"_s, this);
  l_VisiblePage->setObjectName(u"l_VisiblePage"_s);
  // A click on it stores the settings, as "Akceptuj" does.
  l_VisiblePage->installEventFilter(this);
  QLabel* label = l_VisiblePage;
  e_VisiblePage = new QComboBox(this);
  e_VisiblePage->setObjectName(u"e_VisiblePage"_s);
  e_VisiblePage->setEditable(true);
  // Typed text must not become a row, because each row carries a page index as data and a typed
  // one would have none.
  e_VisiblePage->setInsertPolicy(QComboBox::NoInsert);
  label->setBuddy(e_VisiblePage);
  // The item data, not the row number, is the page index: the list need not hold each page in
  // sequence.
  core::GuardedConnect(e_VisiblePage, &QComboBox::activated, this, [this](int item) {
    if (!IsUpdateFrame && item >= 0)
      SetPageIndex(e_VisiblePage->itemData(item).toInt());
  });
  core::GuardedConnect(e_VisiblePage->lineEdit(), &QLineEdit::editingFinished, this,
                       [this] { VisiblePageTyped(); });
  spin_VisiblePageUp = new QToolButton(this);
  spin_VisiblePageUp->setObjectName(u"spin_VisiblePageUp"_s);
  spin_VisiblePageUp->setArrowType(Qt::UpArrow);
  spin_VisiblePageDown = new QToolButton(this);
  spin_VisiblePageDown->setObjectName(u"spin_VisiblePageDown"_s);
  spin_VisiblePageDown->setArrowType(Qt::DownArrow);
  // The pair stands as high as the list beside it.
  for (QToolButton* spin : {spin_VisiblePageUp, spin_VisiblePageDown})
    spin->setFixedSize(20, 11);
  core::GuardedConnect(spin_VisiblePageUp, &QToolButton::clicked, this,
                       [this] { StepVisiblePage(-1); });
  core::GuardedConnect(spin_VisiblePageDown, &QToolButton::clicked, this,
                       [this] { StepVisiblePage(1); });
  // The wheel turned away from the user goes back a page.
  PrintDocumentViewer->OnMouseScroll = [this](TGorv2VCLCustomPrintDocumentViewer*,
                                              Qt::KeyboardModifiers, Qt::MouseButtons, int Y) {
    if (Y != 0)
      StepVisiblePage(Y > 0 ? -1 : 1);
  };
  column->addWidget(label, 0, 0, 1, 2);
  column->addWidget(e_VisiblePage, 1, 0, 2, 1);
  column->addWidget(spin_VisiblePageUp, 1, 1);
  column->addWidget(spin_VisiblePageDown, 2, 1);
  // Two buttons of 11 pixels with this gap of 2 make 24, the height the list spans over rows 1 and
  // 2.
  column->setVerticalSpacing(2);
  // The stretch lies in row 5, which leaves rows 3 and 4 below the list free.
  column->setRowStretch(5, 1);
  static_cast<QBoxLayout*>(Strip)->addLayout(column);
  return column;
}

// Moves by rows of the list, not by page numbers, and stops at both ends: from row 2 of 3 a step
// of 1 gives 3 and is ignored. If the visible page is not listed, findData gives -1, so a step
// forward shows the first row and a step back does nothing. The viewer takes the focus either way.
void TGorv2VCLCustomPrinterFrame::StepVisiblePage(int Step) {
  const int item = e_VisiblePage->findData(FPageVisible.PageIndex) + Step;
  if (item >= 0 && item < e_VisiblePage->count())
    SetPageIndex(e_VisiblePage->itemData(item).toInt());
  PrintDocumentViewer->setFocus();
}

// A number not listed shows the last page when beyond it, otherwise the
// first.
void TGorv2VCLCustomPrinterFrame::VisiblePageTyped() {
  if (IsUpdateFrame || e_VisiblePage->count() == 0)
    return;
  const QString typed = e_VisiblePage->currentText().trimmed();
  int item = e_VisiblePage->findText(typed);
  // With rows 1, 2 and 5 and a highest page of 5, typing 9 shows the last row and typing 3 the
  // first. Text that is not a number counts as 1 and, unless it is beyond the last page, shows the
  // first row too.
  if (item < 0)
    item = platform::StrToIntDef(typed, 1) > FPages.MaxPageNum() ? e_VisiblePage->count() - 1 : 0;
  SetPageIndex(e_VisiblePage->itemData(item).toInt());
}

void TGorv2VCLCustomPrinterFrame::BuildOrderControls(QLayout* Strip) {
  auto* pagesColumn = new QVBoxLayout;
  auto* caption = new QHBoxLayout;
  auto* pagesLabel = new QLabel(u"Strony\ndo\ndruku:"_s, this);
  caption->addWidget(pagesLabel, 1);
  i_PagesHint = new TOptionPicture(TFramePictureKind::Help, u"i_PagesHint"_s, this);
  caption->addWidget(i_PagesHint, 0, Qt::AlignTop);
  pagesColumn->addLayout(caption);
  e_Pages = new QLineEdit(this);
  e_Pages->setObjectName(u"e_Pages"_s);
  pagesLabel->setBuddy(e_Pages);
  e_Pages->setPlaceholderText(u"np. 1..3,4,5"_s);
  // textEdited comes only from the user's typing, and each keystroke starts the timer again, so
  // the wait is counted from the last one.
  core::GuardedConnect(e_Pages, &QLineEdit::textEdited, this, [this] {
    if (e_Pages->hasFocus())
      TimerEPages.start();
  });
  // Enter and leaving the edit apply at once.
  e_Pages->installEventFilter(this);
  // The event filter swallows Enter, so this signal serves mainly for leaving the field.
  core::GuardedConnect(e_Pages, &QLineEdit::editingFinished, this, [this] { CommitPagesEdit(); });
  pagesColumn->addWidget(e_Pages);
  pagesColumn->addStretch(1);
  static_cast<QBoxLayout*>(Strip)->addLayout(pagesColumn);

  auto* options = new QGridLayout;
  c_StopPages = new QCheckBox(u"Stop po stronie"_s, this);
  c_StopPages->setObjectName(u"c_StopPages"_s);
  c_DocsSeparate = new QCheckBox(u"Separuj formularze"_s, this);
  c_DocsSeparate->setObjectName(u"c_DocsSeparate"_s);
  c_DualModePage = new QCheckBox(u"Dwie strony razem"_s, this);
  c_DualModePage->setObjectName(u"c_DualModePage"_s);
  c_OddFirst = new QCheckBox(u"Najpierw nieparzyste"_s, this);
  c_OddFirst->setObjectName(u"c_OddFirst"_s);
  c_EvenInReverseOrder = new QCheckBox(u"Parzyste w odwrotnej kolejności"_s, this);
  c_EvenInReverseOrder->setObjectName(u"c_EvenInReverseOrder"_s);
  i_StopPagesHint = new TOptionPicture(TFramePictureKind::Help, u"i_StopPagesHint"_s, this);
  i_DuoPageMode = new TOptionPicture(TFramePictureKind::DuoPageMode, u"i_DuoPageMode"_s, this);
  i_OddFirst = new TOptionPicture(TFramePictureKind::OddFirst, u"i_OddFirst"_s, this);
  // A click on the picture acts as a click on its box: click() emits clicked and so runs the same
  // handler, and it does nothing while the box is disabled.
  i_DuoPageMode->OnClick = [this] { c_DualModePage->click(); };
  i_OddFirst->OnClick = [this] { c_OddFirst->click(); };
  // One column of boxes, their pictures before them.
  options->setVerticalSpacing(0);
  options->addWidget(i_StopPagesHint, 0, 0, 2, 1, Qt::AlignCenter);
  options->addWidget(i_DuoPageMode, 2, 0);
  options->addWidget(i_OddFirst, 3, 0, 2, 1);
  options->addWidget(c_StopPages, 0, 1);
  options->addWidget(c_DocsSeparate, 1, 1);
  options->addWidget(c_DualModePage, 2, 1);
  options->addWidget(c_OddFirst, 3, 1);
  options->addWidget(c_EvenInReverseOrder, 4, 1);
  static_cast<QBoxLayout*>(Strip)->addLayout(options);
  // Uses toggled, which also follows changes made by code, hence the test of the flag. The boxes
  // below use clicked and do not need it.
  core::GuardedConnect(c_DocsSeparate, &QCheckBox::toggled, this, [this](bool on) {
    if (!IsUpdateFrame)
      Options().FormulsSeparate = on;
  });
  OnBoxClicked(c_StopPages, this, [this](bool on) { SetStopPages(on); });
  OnBoxClicked(c_DualModePage, this, [this](bool on) { SetDualMode(on); });
  OnBoxClicked(c_OddFirst, this, [this](bool on) { SetOddFirst(on); });
  OnBoxClicked(c_EvenInReverseOrder, this, [this](bool on) { SetEvenReversed(on); });
}

// Serves several watched widgets. Returning true ends an event here; the cases that do not return
// let it go on to the widget.
bool TGorv2VCLCustomPrinterFrame::eventFilter(QObject* Watched, QEvent* Event) {
  // Keeps the button in the viewer's lower right corner: a viewer of 600 by 400 and a button of 20
  // by 20 give 580, 380.
  if (Watched == PrintDocumentViewer && Event->type() == QEvent::Resize)
    b_maximize->move(PrintDocumentViewer->width() - b_maximize->width(),
                     PrintDocumentViewer->height() - b_maximize->height());
  if (Event->type() == QEvent::MouseButtonRelease) {
    // Must come before the general label case: this label has a buddy as well, and a click on it
    // would otherwise move the focus instead of storing the settings.
    if (Watched == l_VisiblePage) {
      ApplySettings();
      return true;
    }
    if (const auto* label = qobject_cast<QLabel*>(Watched); label != nullptr && label->buddy())
      label->buddy()->setFocus(Qt::MouseFocusReason);
  }
  // Alt + Down Arrow on the default-action button opens its menu.
  if (Watched == b_Print && Event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Alt has to be the only modifier, and while the menu button is disabled the key passes on to
    // the button.
    if (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier &&
        b_PrintMenu->isEnabled()) {
      b_PrintMenu->click();
      return true;
    }
  }
  if (Watched == e_Pages && Event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(Event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      CommitPagesEdit();
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

// Applies the typed pages list. Text the user has not changed is left alone, so the order setters
// can call this freely before their own change. The typed order overrides the odd-first and
// reversed-even options, which are switched off.
void TGorv2VCLCustomPrinterFrame::CommitPagesEdit() {
  if (!e_Pages->isModified() || IsUpdateFrame)
    return;
  TimerEPages.stop();
  FAnyPagesArrange = true;
  Options().OddFirstPrint = false;
  Options().EvenInReverseOrderPrint = false;
  // The text is stored in the definition separately for single and dual mode, and only when one
  // document is current; with all of them shown it changes FPages alone.
  const bool dual = PrintDocumentViewer->DualPagesMode();
  formdef::TGorv2FormulData* document = FormulData();
  formdef::TGorv2FormulDefinition* definition =
      document != nullptr ? document->FormulDefinition() : nullptr;
  QString error;
  IsUpdateFrame = true;
  FNewPagesSetup.Clear();
  TakeUpOptions();
  const QString text = e_Pages->text();
  if (text.trimmed().isEmpty()) {
    FPages.SetPagesToPrint({});
    if (definition != nullptr)
      definition->SetPagesToPrint(dual, QString());
  } else {
    // The definition below receives the text written back from the parsed list, not the raw input.
    FPages.SetPagesToPrint(FPages.TextToPages(text, &error));
    if (definition != nullptr)
      definition->SetPagesToPrint(dual, FPages.PagesToText(PagesToPrint()));
  }
  IsUpdateFrame = false;
  // Runs after the flag is cleared and the list is set, since the sheets are made from that list.
  RebuildPagesSetup();
  RepaintViewer(false);
  // A damaged text gives way to the default list it left.
  if (!e_Pages->hasFocus() || !error.isEmpty())
    e_Pages->setModified(false);
  UpdateFrame();
  // Shown last, because the message box runs its own event loop and the frame must be consistent
  // by then.
  if (!error.isEmpty())
    core::MessageBoxByIcon(error, platform::MB_ICONWARNING);
}

// When the document shrinks, say with page 5 visible and 3 now the last, the visible page becomes
// the entry for page 3. Entries for empty pages are passed over, and if none matches the visible
// page stays, though the list is still refilled.
void TGorv2VCLCustomPrinterFrame::MoveVisibleWithinLastPage() {
  const int32_t last = FPages.MaxPageNum();
  if (FPageVisible.PageNo <= last)
    return;
  for (const TRPagesToPrint& entry : PagesToPrint()) {
    if (!entry.EmptyPage && entry.PageNo == last) {
      FPageVisible = entry;
      break;
    }
  }
  FillVisiblePages();
}

// The sheets are made twice: the first time loads the forms' stored setups
// with their own pages lists, which the list made the second time follows.
void TGorv2VCLCustomPrinterFrame::RestartPages(bool Always) {
  FPages.SetPagesToPrint({});
  RebuildPagesSetup();
  // Clears whatever list the first rebuild brought along. The options are then taken up before the
  // pages are arranged, and the last rebuild makes the sheets in the arranged order.
  FPages.SetPagesToPrint({});
  TakeUpOptions();
  FPages.ArrangeOrderPages(Always);
  RebuildPagesSetup();
}

// Every order change starts the list and the sheets afresh.
void TGorv2VCLCustomPrinterFrame::SetDualMode(bool On) {
  // Has to come before the viewer changes mode: the commit reads the mode from the viewer, and a
  // pending text would otherwise be stored under the new one.
  CommitPagesEdit();
  PrintDocumentViewer->SetDualPagesMode(On);
  Options().DualPageMode = On;
  if (On) {
    IsUpdateFrame = true;
    c_OddFirst->setCheckState(Qt::Unchecked);
    c_EvenInReverseOrder->setCheckState(Qt::Unchecked);
    IsUpdateFrame = false;
  } else {
    SettingsColumn->SetDuoPageParamsOpen(false);
  }
  RestartPages(false);
  // The rebuilt list may end on a lower page number, so the visible page is moved before the
  // repaint.
  MoveVisibleWithinLastPage();
  RepaintViewer(true);
  UpdateFrame();
}

void TGorv2VCLCustomPrinterFrame::SetOddFirst(bool On) {
  // The commit comes first because it switches off OddFirstPrint and sets FAnyPagesArrange; called
  // later, it would undo the two lines that follow.
  CommitPagesEdit();
  FAnyPagesArrange = false;
  Options().OddFirstPrint = On;
  RestartPages(true);
  RepaintViewer(true);
  UpdateFrame();
}

void TGorv2VCLCustomPrinterFrame::SetEvenReversed(bool On) {
  Options().EvenInReverseOrderPrint = On;
  // Reversing the even pages implies printing the odd ones first. Turning it on therefore passes
  // true, while turning it off leaves odd-first as it was.
  SetOddFirst(On || Options().OddFirstPrint);
}

// A list in the standard order stays sorted; the user's own order stays.
void TGorv2VCLCustomPrinterFrame::SetStopPages(bool On) {
  CommitPagesEdit();
  FAnyPagesArrange = false;
  TakeUpOptions();
  // A copy, because SetPagesToPrint replaces the list while the old one is still needed.
  const TPagesToPrint pages = PagesToPrint();
  // The list is compared with its own sorted form while the old stop setting is in force. For
  // plain printing 1,2,3 matches and is sorted again below, whereas 3,1,2 does not and keeps its
  // order. Setting the new option earlier would make the stop marks differ and spoil the
  // comparison.
  const bool standard =
      FPages.PagesToText(pages) ==
      FPages.PagesToText(FPages.ArrangePages(pages, true, FPages.OddFirstPrint,
                                             FPages.EvenInReverseOrderPrint, FPages.StopAllPages));
  Options().StopAllPages = On;
  TakeUpOptions();
  FPages.SetPagesToPrint(FPages.ArrangePages(pages, standard, FPages.OddFirstPrint,
                                             FPages.EvenInReverseOrderPrint, On));
  FillVisiblePages();
  RepaintViewer(false);
  UpdateFrame();
}

// Dual mode is read from the viewer and bars the odd and even options. Those boxes and the stop
// box are derived from the pages list itself, so a list typed by hand shows what it really amounts
// to, which may be a partial state.
void TGorv2VCLCustomPrinterFrame::UpdateOrderControls() {
  const bool dual = PrintDocumentViewer->DualPagesMode();
  const TProfileOptions& options = Options();
  c_DualModePage->setCheckState(dual ? Qt::Checked : Qt::Unchecked);
  m_DualModePage->setChecked(dual);
  for (QWidget* box :
       {static_cast<QWidget*>(c_OddFirst), static_cast<QWidget*>(c_EvenInReverseOrder)})
    box->setEnabled(!dual);
  for (QAction* item : {m_OddFirst, m_EvenInReverseOrder})
    item->setEnabled(!dual);
  i_OddFirst->setEnabled(!dual);
  i_OddFirst->SetTransparent(dual);
  c_DocsSeparate->setChecked(options.FormulsSeparate);
  // Precedes the box states because they are worked out from FPages together with the list.
  TakeUpOptions();
  const TPagesToPrint& pages = PagesToPrint();
  const TOrderBoxes boxes = OrderBoxesOf(FPages, pages);
  ShowBox(c_OddFirst, m_OddFirst, boxes.OddFirst);
  ShowBox(c_EvenInReverseOrder, m_EvenInReverseOrder, boxes.EvenReversed);
  ShowBox(c_StopPages, m_StopPages, StopBoxOf(FPages, pages));
}

// Viewer and notice are never both switched on: one is shown exactly when the other is hidden.
void TGorv2VCLCustomPrinterFrame::UpdatePageNotice() {
  const bool printed = FPages.IsPageToPrint(FPageVisible);
  if (!printed)
    l_Info1->setText(
        u"Strona %1 nie jest wymieniona\nw stronach do druku."_s.arg(FPageVisible.PageNo));
  PrintDocumentViewer->setVisible(printed);
  Info1->setVisible(!printed);
}

// Every layer of the documents is printed until the profile says otherwise.
void TGorv2VCLCustomPrinterFrame::FillLayers() {
  QStringList layers;
  PrintDocumentViewer->GetLayers(&layers, false);
  platform::TStringList symbols;
  IsUpdateFrame = true;
  cb_Layers->clear();
  for (const QString& layer : layers) {
    // An entry has the form symbol=title; "A=Tło" gives the symbol A and the title Tło. The title
    // runs to the end of the entry, so a further equals sign stays in it. A symbol already listed
    // is skipped, so a layer appears once.
    const QString symbol = layer.section(u'=', 0, 0);
    if (symbols.IndexOf(symbol) >= 0)
      continue;
    symbols.Add(symbol);
    auto* item = new QListWidgetItem(layer.section(u'=', 1), cb_Layers);
    item->setData(Qt::UserRole, symbol);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  IsUpdateFrame = false;
  // Only an empty selection is filled with all the symbols; one already set in the viewer is kept.
  if (PrintDocumentViewer->VisibleLayersSymbols().isEmpty())
    PrintDocumentViewer->SetVisibleLayersSymbols(symbols.CommaText());
}

// None ticked prints no layer: "x" names none.
void TGorv2VCLCustomPrinterFrame::LayersChecked() {
  QStringList ticked;
  for (int i = 0; i < cb_Layers->count(); ++i) {
    QListWidgetItem* item = cb_Layers->item(i);
    // Each symbol is quoted and the list joined with commas, so ticking A and B gives "A","B".
    if (item->checkState() != Qt::Unchecked)
      ticked.append(u'"' + item->data(Qt::UserRole).toString() + u'"');
  }
  PrintDocumentViewer->SetVisibleLayersSymbols(ticked.isEmpty() ? u"x"_s : ticked.join(u','));
  PrintDocumentViewer->UpdateFieldCorrect();
  RepaintViewer(true);
  UpdateFrame();
}

}  // namespace blankor::print
