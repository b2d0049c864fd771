/*
 * Builds the printer frame and keeps its controls in step with the print settings. The constructor
 * makes the menus, preview and buttons, and SetFormuls then brings in the documents. User choices
 * change shared state, namely FPages, the profile's options, FNewPagesSetup and FPageVisible, and
 * UpdateFrame writes that state back into the controls. IsUpdateFrame is raised while code fills
 * controls, so that their signals are not taken for the user's choices. The sheets are built on
 * demand by NewPagesSetup, and the preview reaches them through a call-back. Repaints asked for
 * through RepaintViewer are gathered by a short timer.
 */
#include "print/frame/printer_frame.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "platform/string_list.h"
#include "print/frame/copies_edit.h"
#include "print/frame/frame_pictures.h"
#include "print/frame/preview_focus.h"
#include "print/frame/printer_frame_states.h"
#include "print/frame/sheet_settings_column.h"
#include "print/objects/engine_components.h"
#include "print/profiles/print_setups.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMinWidth = 695;
constexpr int kMinHeight = 538;
// The single-shot interval after which typed page numbers are taken over without the user leaving
// the field.
constexpr int kPagesEditRestMs = 500;
// Each RepaintViewer call starts this wait anew, so a burst of changes costs one repaint.
constexpr int kRefreshMs = 50;

// ImageList1: 0 settings changed and not stored, 1 settings stored.
QIcon TabStateIcon(TTabIcon Icon) {
  // An empty icon takes away the one a tab had before.
  if (Icon == TTabIcon::None)
    return {};
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // Orange marks changed settings; the other state that gets here is drawn green.
  painter.setBrush(Icon == TTabIcon::Changed ? QColor(255, 139, 70) : QColor(40, 160, 60));
  painter.drawEllipse(1, 1, 10, 10);
  return QIcon(pixmap);
}

}  // namespace

TGorv2VCLCustomPrinterFrame::TGorv2VCLCustomPrinterFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName(u"PrinterFrame"_s);
  setMinimumSize(kMinWidth, kMinHeight);
  QFont font;
  // Where Tahoma is missing, a face of its width keeps the captions whole.
  font.setFamilies({u"Tahoma"_s, u"Liberation Sans"_s});
  font.setPixelSize(12);
  setFont(font);
  // Made before the controls, because BuildControls places its panel and adds its items to the
  // page menu.
  FCorrections = std::make_unique<TPrinterFrameCorrections>(*this);
  // Comes before BuildControls, which puts the menu bar into the layout and moves the print menu
  // to its end.
  BuildMenus();
  BuildControls();
  AddHints();
  (new TPreviewFocus(PrintDocumentViewer, this))->Watch(this);
  // A click on a caption focuses its control.
  for (QLabel* label : findChildren<QLabel*>())
    if (label->buddy() != nullptr && label != l_VisiblePage)
      label->installEventFilter(this);
  FProfiles.SetViewer(PrintDocumentViewer);
  FProfiles.OnDataTransfer = [this](QObject* Sender, const QString& DataID, QByteArray& Data,
                                    TDataTransferType DataType, TDataTransferAction Action) {
    if (OnDataTransfer)
      OnDataTransfer(Sender, DataID, Data, DataType, Action);
  };
  // The pages are restarted first and the visible page is brought within them; UpdateFrame comes
  // last so that the controls show the outcome.
  FProfiles.OnProfileChanged = [this] {
    RestartPages(false);
    MoveVisibleWithinLastPage();
    UpdateFrame();
  };
  FProfiles.OnListChanged = [this] { FillProfiles(); };
  FProfiles.OnProblem = [this](const QString& Problem) { ReportProblems({Problem}); };
  TimerEPages.setInterval(kPagesEditRestMs);
  TimerEPages.setSingleShot(true);
  core::GuardedConnect(&TimerEPages, &QTimer::timeout, this, [this] {
    if (!e_Pages->isModified())
      return;
    CommitPagesEdit();
    // Keeps the field marked as typed in after the commit. UpdateFrame rewrites an unmodified
    // field, which would replace the text under the user's cursor while typing goes on.
    e_Pages->setModified(true);
  });
  TimerRefresh.setInterval(kRefreshMs);
  TimerRefresh.setSingleShot(true);
  // A pending refresh gives way only to one made at once (UpdateAndRepaint
  // stops the timer); the preview is painted for many other reasons, and a
  // paint alone would keep the sheet of the former mode or order.
  core::GuardedConnect(&TimerRefresh, &QTimer::timeout, this,
                       [this] { UpdateAndRepaint(FRepaintFull); });
  UpdateDefaultPrintAction();
}

TGorv2VCLCustomPrinterFrame::~TGorv2VCLCustomPrinterFrame() {
  // The child widgets, the preview among them, still exist here; Qt deletes them in the QWidget
  // destructor, after the members of this class are gone.
  FNewPagesSetup.Clear();
}

void TGorv2VCLCustomPrinterFrame::BuildMenus() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(u"MainMenu1"_s);
  QMenu* window = MainMenu1->addMenu(u"&Okno"_s);
  m_tabs = window->addMenu(u"Zakładka formularza"_s);
  // Filled each time it opens, so it follows the tabs of the moment.
  core::GuardedConnect(m_tabs, &QMenu::aboutToShow, this, [this] { FillTabsMenu(); });
  m2_VisiblePage = window->addAction(u"Widoczna strona"_s, this,
                                     [this] { TSheetSettingsColumn::FocusMarked(e_VisiblePage); });
  m_maximize = window->addAction(u"Na cały ekran"_s, this, [this] { ToggleMaximized(); });
  m_maximize->setCheckable(true);
  // The window can be maximised by other means too, so the check mark is read from the window
  // whenever the menu opens.
  core::GuardedConnect(window, &QMenu::aboutToShow, this,
                       [this] { m_maximize->setChecked(this->window()->isMaximized()); });
  m_Close = window->addAction(u"Zamknij"_s, this, [this] { CloseHostForm(); });
  BuildProfileMenu();
  PrintMenu2 = MainMenu1->addMenu(u"&Wykonaj"_s);
  PrintMenu = new QMenu(this);
  PrintMenu->setObjectName(u"PrintMenu"_s);
  // The popup's items and their main-menu twins run the same actions.
  const auto addItems = [this](QMenu* menu, const QString& folderCaption, QAction*& print,
                               QAction*& mail, QAction*& pdf, QAction*& launch, QAction*& folder) {
    print = menu->addAction(QIcon(FramePicture(TFramePictureKind::Print)), u"Drukowanie"_s, this,
                            [this] { m_PrintClick(); });
    mail = menu->addAction(QIcon(FramePicture(TFramePictureKind::SendMailPDF)),
                           u"Wysłanie e-mail z plikiem PDF"_s);
    // Connected after the assignment because the lambda copies the pointer: m_SaveToPDFClick
    // learns from the action which item was chosen, mailing or plain saving, and a copy made
    // earlier would not yet hold it.
    core::GuardedConnect(mail, &QAction::triggered, this, [this, mail] { m_SaveToPDFClick(mail); });
    menu->addSeparator();
    pdf = menu->addAction(QIcon(FramePicture(TFramePictureKind::CreatePDF)),
                          u"Tworzenie pliku PDF"_s);
    core::GuardedConnect(pdf, &QAction::triggered, this, [this, pdf] { m_SaveToPDFClick(pdf); });
    launch = menu->addAction(u"- w domyślnej przeglądarce"_s, this, [this] { m_LaunchPDFClick(); });
    folder = menu->addAction(folderCaption, this, [this] { m_OpenFolderPDFClick(); });
    // The check marks follow the profile's options; UpdateFrame sets them in both menus.
    launch->setCheckable(true);
    folder->setCheckable(true);
  };
  addItems(PrintMenu, u"- pokazuj w folderze "_s, m_Print, m_SendMailPDF, m_SaveToPDF, m_LaunchPDF,
           m_OpenFolderPDF);
  addItems(PrintMenu2, u"- pokazuj w folderze"_s, m2_Print, m2_SendMailPDF, m2_SaveToPDF,
           m2_LaunchPDF, m2_OpenFolderPDF);
}

void TGorv2VCLCustomPrinterFrame::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 4);
  layout->setMenuBar(MainMenu1);

  auto* profileRow = new QHBoxLayout;
  auto* profileLabel = new QLabel(u"Pro&fil:"_s, this);
  c_Printers = new QComboBox(this);
  c_Printers->setObjectName(u"c_Printers"_s);
  profileLabel->setBuddy(c_Printers);
  // Clearing and refilling the list changes the index as well. The flag skips changes made by
  // code, and the test for a negative index skips an empty list.
  core::GuardedConnect(c_Printers, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!IsUpdateFrame && index >= 0)
      ChooseProfile(index);
  });
  b_printerSetup = new QPushButton(u"Ustawienia"_s, this);
  b_printerSetup->setObjectName(u"b_printerSetup"_s);
  b_printerSetup->setAutoDefault(false);
  core::GuardedConnect(b_printerSetup, &QPushButton::clicked, this,
                       [this] { PrinterSetupClick(); });
  profileRow->addWidget(profileLabel);
  b_ProfileMenu = new QToolButton(this);
  b_ProfileMenu->setObjectName(u"b_ProfileMenu"_s);
  b_ProfileMenu->setArrowType(Qt::DownArrow);
  // Opens 100 pixels left of the button, below it.
  core::GuardedConnect(b_ProfileMenu, &QToolButton::clicked, this, [this] {
    ProfileMenu->popup(b_ProfileMenu->mapToGlobal(QPoint(-100, b_ProfileMenu->height())));
  });
  profileRow->addWidget(c_Printers, 1);
  profileRow->addWidget(b_ProfileMenu);
  profileRow->addWidget(b_printerSetup);
  i_ProfileHint = new TOptionPicture(TFramePictureKind::Help, u"i_ProfileHint"_s, this);
  profileRow->addWidget(i_ProfileHint);
  layout->addLayout(profileRow);

  tc_Document = new QTabBar(this);
  tc_Document->setObjectName(u"tc_Document"_s);
  tc_Document->hide();
  core::GuardedConnect(tc_Document, &QTabBar::currentChanged, this, [this](int tab) {
    // QTabBar also signals while tabs are removed and added, with -1 once none is left.
    if (IsUpdateFrame || tab < 0)
      return;
    // The tab for all documents carries a null pointer, so choosing it selects index -1.
    SetFormulData(
        static_cast<formdef::TGorv2FormulData*>(tc_Document->tabData(tab).value<void*>()));
  });
  layout->addWidget(tc_Document);
  layout->addWidget(FCorrections->Panel());

  auto* middle = new QHBoxLayout;
  auto* previewColumn = new QVBoxLayout;
  PrintDocumentViewer = new TGorv2VCLPrintDocumentViewer(this);
  PrintDocumentViewer->setObjectName(u"PrintDocumentViewer"_s);
  PrintDocumentViewer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // The viewer gets the address of the frame's own setup and not a copy, so changes made in the
  // settings column reach the preview directly.
  PrintDocumentViewer->OnGetPagesSetup = [this](TGorv2VCLCustomPrintDocumentViewer*,
                                                TPagesSetup*& APagesSetup) {
    APagesSetup = &FNewPagesSetup;
  };
  PrintDocumentViewer->OnGetPageToPrint = [this](TGorv2VCLCustomPrintDocumentViewer*,
                                                 int32_t& APageNum, int32_t& APageIndex) {
    // PageIndex counts from 0 and the page number from 1: index 4 is asked for as page 5. The
    // place among the sheets is passed as it is.
    APageNum = FPageVisible.PageIndex + 1;
    APageIndex = FPageVisible.PageSetupIndex;
  };
  PrintDocumentViewer->OnDblClick = [this](TGorv2VCLCustomPrintDocumentViewer*) {
    ToggleMaximized();
  };
  // In the preview's lower right corner.
  b_maximize = new QToolButton(PrintDocumentViewer);
  b_maximize->setObjectName(u"b_maximize"_s);
  b_maximize->setArrowType(Qt::UpArrow);
  core::GuardedConnect(b_maximize, &QToolButton::clicked, this, [this] { ToggleMaximized(); });
  PrintDocumentViewer->installEventFilter(this);
  previewColumn->addWidget(PrintDocumentViewer, 1);
  // Stands in the preview's place while the visible page is not printed.
  Info1 = new QWidget(this);
  Info1->setObjectName(u"Info1"_s);
  Info1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* infoLayout = new QVBoxLayout(Info1);
  l_Info1 = new QLabel(Info1);
  l_Info1->setObjectName(u"l_Info1"_s);
  l_Info1->setAlignment(Qt::AlignCenter);
  infoLayout->addWidget(l_Info1);
  Info1->hide();
  // Has the same stretch as the preview, so whichever of the two is visible fills the whole place.
  previewColumn->addWidget(Info1, 1);
  middle->addLayout(previewColumn, 1);
  // At the window's least height the column scrolls rather than squeezing
  // its controls.
  auto* columnScroll = new QScrollArea(this);
  columnScroll->setObjectName(u"SettingsColumnScroll"_s);
  columnScroll->setFrameShape(QFrame::NoFrame);
  columnScroll->setWidgetResizable(true);
  columnScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SettingsColumn = new TSheetSettingsColumn(columnScroll);
  columnScroll->setWidget(SettingsColumn);
  // The horizontal bar is switched off, so the width must hold the column's least width plus the
  // vertical bar; with less, the right edge of the controls would be cut off and out of reach.
  columnScroll->setMinimumWidth(SettingsColumn->minimumSizeHint().width() +
                                columnScroll->verticalScrollBar()->sizeHint().width());
  middle->addWidget(columnScroll);
  ConnectSettingsColumn();
  QMenu* strona = MainMenu1->addMenu(u"&Strona"_s);
  strona->addAction(u"Widoczna strona"_s, this,
                    [this] { TSheetSettingsColumn::FocusMarked(e_VisiblePage); });
  SettingsColumn->AddMenuItems(strona);
  strona->addSeparator();
  FCorrections->AddMainMenu(*strona);
  m_Apply = strona->addAction(u"Zapamiętaj ustawienia"_s, this, [this] { ApplySettings(); });
  // "&Wykonaj" stays last.
  MainMenu1->addAction(PrintMenu2->menuAction());
  layout->addLayout(middle, 1);

  auto* strip = new QHBoxLayout;
  BuildLayers(strip);
  // The copies sit under the visible page.
  QGridLayout* copiesColumn = BuildVisiblePage(strip);
  BuildOrderControls(strip);
  auto* copiesLabel = new QLabel(u"Ile egz."_s, this);
  // UpdateFrame finds the label by this name, so the two must be changed together.
  copiesLabel->setObjectName(u"l_CopiesCount"_s);
  e_CopiesCount = new TCopiesEdit(this);
  copiesLabel->setBuddy(e_CopiesCount);
  e_CopiesCount->setObjectName(u"e_CopiesCount"_s);
  e_CopiesCount->setRange(1, 10);
  core::GuardedConnect(e_CopiesCount, &QSpinBox::valueChanged, this, [this](int copies) {
    // UpdateFrame sets the value too; without this test its own change would come back as a choice
    // of the user.
    if (IsUpdateFrame)
      return;
    Options().CopiesNum = copies;
    // Needed after the count changes, because collating is offered for more than one copy only.
    UpdateFrame();
  });
  c_Collate = new QCheckBox(u"Sortuj"_s, this);
  core::GuardedConnect(c_Collate, &QCheckBox::toggled, this, [this](bool on) {
    if (IsUpdateFrame)
      return;
    Options().CopiesCollate = on;
    UpdateFrame();
  });
  auto* copiesRow = new QHBoxLayout;
  copiesRow->addWidget(copiesLabel);
  copiesRow->addWidget(e_CopiesCount);
  copiesColumn->addLayout(copiesRow, 3, 0, 1, 2);
  copiesColumn->addWidget(c_Collate, 4, 0, 1, 2);
  strip->addStretch(1);
  b_Cancel = new QPushButton(u"Zamknij"_s, this);
  b_Cancel->setObjectName(u"b_Cancel"_s);
  core::GuardedConnect(b_Cancel, &QPushButton::clicked, this, [this] { b_CancelClick(); });
  b_Apply = new QPushButton(u"Akceptuj"_s, this);
  b_Apply->setObjectName(u"b_Apply"_s);
  core::GuardedConnect(b_Apply, &QPushButton::clicked, this, [this] { ApplySettings(); });
  b_Print = new QPushButton(this);
  b_Print->setObjectName(u"b_Print"_s);
  core::GuardedConnect(b_Print, &QPushButton::clicked, this, [this] { b_PrintClick(); });
  b_Print->installEventFilter(this);
  b_PrintMenu = new QToolButton(this);
  b_PrintMenu->setObjectName(u"b_PrintMenu"_s);
  b_PrintMenu->setArrowType(Qt::DownArrow);
  core::GuardedConnect(b_PrintMenu, &QToolButton::clicked, this, [this] {
    // Opens under the print button and not under the arrow, so it reads as that button's menu.
    PrintMenu->popup(b_Print->mapToGlobal(QPoint(0, b_Print->height())));
  });
  auto* buttons = new QVBoxLayout;
  auto* printRow = new QHBoxLayout;
  printRow->addWidget(b_Print);
  printRow->addWidget(b_PrintMenu);
  buttons->addLayout(printRow);
  buttons->addWidget(b_Apply);
  buttons->addWidget(b_Cancel);
  strip->addLayout(buttons);
  layout->addLayout(strip);
}

// Starts over with a new set of documents: index, pages and sheets are dropped before anything of
// the new set is read, so that no index into the old set survives. Null leaves the frame without
// documents.
void TGorv2VCLCustomPrinterFrame::SetFormuls(TGorv2VCLFormuls* Value) {
  FFormuls = Value;
  FPages.Formuls = Value;
  FPages.FormulDataIndex = -1;
  FPages.SetPagesToPrint({});
  FNewPagesSetup.Clear();
  PrintDocumentViewer->SetVCLFormuls(Value);
  PrintDocumentViewer->SetFormulDataIndex(-1);
  if (Value == nullptr) {
    // With no documents nothing can be loaded, so the setup, page order and field corrections are
    // emptied and the rest is skipped.
    PrintDocumentViewer->ClearBasicPagesSetup();
    FPages.ArrangeOrderPages(true);
    FCorrections->ClearLoadedUserFieldsCorrect();
    return;
  }
  FCorrections->LoadUserFieldsCorrect();
  FProfiles.UpdatePrinters();
  FillProfiles();
  RebuildTabs();
  // Given again because RebuildTabs may have moved the index from -1 to 0 for a single document.
  // The pages are then reset and the sheets built for the index that holds now.
  PrintDocumentViewer->SetFormulDataIndex(FPages.FormulDataIndex);
  FPages.SetPagesToPrint({});
  RebuildPagesSetup();
  FillLayers();
  FCorrections->Updatecb_CorrectFieldList();
  UpdateFrame();
}

// Null means that no single document is chosen, either because all are shown (index -1) or because
// there is no set.
formdef::TGorv2FormulData* TGorv2VCLCustomPrinterFrame::FormulData() const {
  return FFormuls != nullptr && FPages.FormulDataIndex >= 0
             ? FFormuls->GetFormulData(FPages.FormulDataIndex)
             : nullptr;
}

void TGorv2VCLCustomPrinterFrame::SetFormulData(formdef::TGorv2FormulData* Value) {
  if (Value == nullptr) {
    SetFormulDataIndex(-1);
    return;
  }
  // Documents are compared by address. One that is not in the set leaves the selection as it was.
  for (qsizetype i = 0; FFormuls != nullptr && i < FFormuls->FormulDataCount(); ++i) {
    if (FFormuls->GetFormulData(i) == Value) {
      SetFormulDataIndex(static_cast<int32_t>(i));
      return;
    }
  }
}

void TGorv2VCLCustomPrinterFrame::SetFormulDataIndex(int32_t Value) {
  // Choosing the shown document again must not throw away its visible page and typed page numbers.
  if (Value == FPages.FormulDataIndex)
    return;
  // Page numbers typed for the former document must not outlast the change; a focused field still
  // marked as modified would be kept by UpdateFrame.
  e_Pages->setModified(false);
  FPages.FormulDataIndex = Value;
  PrintDocumentViewer->SetFormulDataIndex(Value);
  // Forgets the former document's page, whose number could also occur in the new one.
  FPageVisible = {};
  RestartPages(false);
  FCorrections->Updatecb_CorrectFieldList();
  UpdateFrame();
}

TKEMOLIBCustomPrinter* TGorv2VCLCustomPrinterFrame::Printer() {
  return PrintDocumentViewer->Printer();
}

void TGorv2VCLCustomPrinterFrame::SetPrinter(TKEMOLIBCustomPrinter* Value) {
  PrintDocumentViewer->SetPrinter(Value);
  PrintDocumentViewer->UpdateAndRepaint(true);
  // The new printer may differ in what it can do, so orientation, copies and collating are enabled
  // anew.
  UpdateFrame();
}

void TGorv2VCLCustomPrinterFrame::FillProfiles() {
  // The flag is a plain switch and not a count: it is lowered at the end, so this must not run in
  // the middle of another guarded stretch.
  IsUpdateFrame = true;
  c_Printers->clear();
  // A name longer than the list is cut there and shown whole in its tool tip.
  for (qsizetype i = 0; i < FProfiles.Count(); ++i) {
    const TRProfileInfo* info = FProfiles.GetRProfileInfo(i);
    // A profile marked as waiting gets a note after its name saying that it waits for the printer.
    const QString name = info != nullptr && info->Waiting
                             ? FProfiles.DisplayName(i) + u" (czeka na drukarkę)"_s
                             : FProfiles.DisplayName(i);
    c_Printers->addItem(name);
    c_Printers->setItemData(c_Printers->count() - 1, name, Qt::ToolTipRole);
  }
  c_Printers->setCurrentIndex(static_cast<int>(FProfiles.ProfileIndex()));
  IsUpdateFrame = false;
}

void TGorv2VCLCustomPrinterFrame::FillTabsMenu() {
  m_tabs->clear();
  for (int tab = 0; tab < tc_Document->count(); ++tab) {
    // The tab number is captured by value, which holds because the menu is refilled before each
    // showing. The choice goes through the tab bar, whose signal then selects the document.
    QAction* item = m_tabs->addAction(tc_Document->tabText(tab), this,
                                      [this, tab] { tc_Document->setCurrentIndex(tab); });
    item->setCheckable(true);
    item->setChecked(tab == tc_Document->currentIndex());
  }
}

void TGorv2VCLCustomPrinterFrame::ToggleMaximized() {
  QWidget* host = window();
  if (host->isMaximized())
    host->showNormal();
  else
    host->showMaximized();
  UpdateFrame();
}

void TGorv2VCLCustomPrinterFrame::RebuildTabs() {
  // Raised before the first removal. QTabBar makes the first tab added current at once, before its
  // data is set, and its handler would then read a null document.
  IsUpdateFrame = true;
  const formdef::TGorv2FormulData* selected = FormulData();
  while (tc_Document->count() > 0)
    tc_Document->removeTab(0);
  const qsizetype count = FFormuls != nullptr ? FFormuls->FormulDataCount() : 0;
  const auto addTab = [this](const QString& caption, formdef::TGorv2FormulData* document) {
    const int tab = tc_Document->addTab(caption);
    tc_Document->setTabData(tab, QVariant::fromValue(static_cast<void*>(document)));
  };
  // Two or more documents get a leading tab for all of them, so document 0 sits on tab 1. A single
  // one gets a tab only if it has a definition, and that is tab 0.
  if (count >= 2)
    addTab(u"Wszystkie"_s, nullptr);
  for (qsizetype i = 0; i < count; ++i) {
    formdef::TGorv2FormulData* document = FFormuls->GetFormulData(i);
    if (count >= 2 || document->FormulDefinition() != nullptr)
      addTab(document->TitleShort(), document);
  }
  for (int tab = 0; tab < tc_Document->count(); ++tab) {
    // With nothing selected the pointer is null and matches the tab for all documents.
    if (tc_Document->tabData(tab).value<void*>() == selected)
      tc_Document->setCurrentIndex(tab);
  }
  IsUpdateFrame = false;
  // With a single tab its document is the one shown.
  if (count == 1 && tc_Document->count() == 1)
    FPages.FormulDataIndex = 0;
}

void TGorv2VCLCustomPrinterFrame::RebuildPagesSetup(bool NoDataLoad) {
  // Emptied first because NewPagesSetup returns a filled setup untouched.
  FNewPagesSetup.Clear();
  NewPagesSetup(NoDataLoad);
  RepaintViewer(true);
}

// The sheets of the pages to print, shared with the preview's basic setup
// so that what is loaded into it and what the user changes here are the
// same data.
TPagesSetup& TGorv2VCLCustomPrinterFrame::NewPagesSetup(bool NoDataLoad) {
  // Sheets already made are kept, together with what the user changed in them. Without documents
  // the setup is handed back as it is.
  if (FNewPagesSetup.Count() > 0 || FFormuls == nullptr)
    return FNewPagesSetup;
  FNewPagesSetup.Clear();
  // Comes before PagesToPrint, so that the list is taken with the current options and double-page
  // mode.
  TakeUpOptions();
  QList<int32_t> sheets;
  // Blank pages get no sheet settings: pages 1, 2, a blank and 3 give the list 1, 2, 3.
  for (const TRPagesToPrint& entry : PagesToPrint())
    if (!entry.EmptyPage)
      sheets.append(entry.PageNo);
  // When no setup is made the sheets stay empty, and the next call tries again.
  if (const std::unique_ptr<TPagesSetup> setup = PrintDocumentViewer->CreateOrgPagesSetup(sheets))
    FNewPagesSetup.Assign(*setup);
  LoadSetups(NoDataLoad);
  // Follows the sheets because the visible page also refers to its place among them.
  FillVisiblePages();
  PrintDocumentViewer->UpdateFieldCorrect();
  return FNewPagesSetup;
}

void TGorv2VCLCustomPrinterFrame::TakeUpOptions() {
  const TProfileOptions& options = Options();
  // The double-page mode comes from the viewer, the other three from the profile's options.
  FPages.DualPageMode = PrintDocumentViewer->DualPagesMode();
  FPages.OddFirstPrint = options.OddFirstPrint;
  FPages.EvenInReverseOrderPrint = options.EvenInReverseOrderPrint;
  FPages.StopAllPages = options.StopAllPages;
}

// The visible page keeps its number when the list still has it, and takes
// up that entry's place among the sheets.
void TGorv2VCLCustomPrinterFrame::FillVisiblePages() {
  IsUpdateFrame = true;
  e_VisiblePage->clear();
  const TPagesToPrint& pages = PagesToPrint();
  const TRPagesToPrint* listed = nullptr;
  const TRPagesToPrint* first = nullptr;
  for (const TRPagesToPrint& entry : pages) {
    if (entry.EmptyPage)
      continue;
    // The user sees the page number, while the item's data is the page index, by which the current
    // item is found below.
    e_VisiblePage->addItem(QString::number(entry.PageNo), entry.PageIndex);
    if (first == nullptr)
      first = &entry;
    // A number of 0 stands for no visible page yet. If page 3 was shown and the list now holds 1
    // and 2, nothing matches and page 1 is taken.
    if (listed == nullptr && FPageVisible.PageNo != 0 && entry.PageNo == FPageVisible.PageNo)
      listed = &entry;
  }
  if (listed == nullptr)
    listed = first;
  // With no pages left a blank entry takes the place of the former one.
  FPageVisible = listed != nullptr ? *listed : TRPagesToPrint();
  e_VisiblePage->setCurrentIndex(e_VisiblePage->findData(FPageVisible.PageIndex));
  IsUpdateFrame = false;
}

void TGorv2VCLCustomPrinterFrame::SetPageIndex(int32_t Value) {
  // The whole entry is taken over, so number, index and place among the sheets stay together. An
  // index that is not listed leaves the visible page as it was.
  for (const TRPagesToPrint& entry : PagesToPrint()) {
    if (!entry.EmptyPage && entry.PageIndex == Value) {
      FPageVisible = entry;
      break;
    }
  }
  UpdateFrame();
  PrintDocumentViewer->UpdateAndRepaint(true);
}

void TGorv2VCLCustomPrinterFrame::RepaintViewer(bool ARepaint) {
  // A full repaint asked for once is not lost to a later, lighter request: true followed by false
  // within the wait gives one full repaint.
  FRepaintFull = FRepaintFull || ARepaint;
  TimerRefresh.start();
}

void TGorv2VCLCustomPrinterFrame::UpdateAndRepaint(bool ARepaint) {
  // Whatever waited is covered by this repaint. The timer passes FRepaintFull by value, so
  // clearing the flag here does not change the argument.
  TimerRefresh.stop();
  FRepaintFull = false;
  PrintDocumentViewer->UpdateAndRepaint(ARepaint);
}

void TGorv2VCLCustomPrinterFrame::ConnectSettingsColumn() {
  SettingsColumn->OnGetTarget = [this] {
    // Typed page numbers are committed before the target is read, because the commit can change
    // the sheets and the visible page that the target names.
    CommitPagesEdit();
    return TSheetTarget{&FNewPagesSetup, FPageVisible.PageSetupIndex,
                        PrintDocumentViewer->DualPagesMode()};
  };
  SettingsColumn->OnSheetChanged = [this] {
    // Deferred, so that quick changes in the column are drawn together.
    RepaintViewer(false);
    UpdateFrame();
  };
  SettingsColumn->OnOrientation = [this](TPrinterOrientation Value) { SetOrientation(Value); };
  SettingsColumn->OnPageOffSheet = [this] {
    // Painted at once and not by the timer, so that the answer on the next line is for the
    // settings just made.
    UpdateAndRepaint(false);
    return PrintDocumentViewer->PageOffSheet();
  };
}

void TGorv2VCLCustomPrinterFrame::UpdateTabIcons() {
  const bool dual = PrintDocumentViewer->DualPagesMode();
  const TPagesSetup& basic = PrintDocumentViewer->BasicPagesSetup();
  for (int tab = 0; tab < tc_Document->count(); ++tab) {
    const auto* document =
        static_cast<formdef::TGorv2FormulData*>(tc_Document->tabData(tab).value<void*>());
    const formdef::TGorv2FormulDefinition* definition =
        document != nullptr ? document->FormulDefinition() : nullptr;
    TTabIcon icon = TTabIcon::None;
    // The tab for all documents has no symbol of its own and is judged by the whole basic setup.
    if (document == nullptr)
      icon = TabIconOf(basic, QString(), false);
    else if (definition != nullptr)
      icon = TabIconOf(basic, definition->Symbol(),
                       definition->PagesToPrint(dual) != definition->PagesToPrintOld(dual));
    tc_Document->setTabIcon(tab, TabStateIcon(icon));
  }
}

void TGorv2VCLCustomPrinterFrame::UpdateFrame() {
  // Many setters below raise signals whose handlers call this method again; the flag stops that at
  // the first step.
  if (IsUpdateFrame)
    return;
  IsUpdateFrame = true;
  tc_Document->setVisible(FFormuls != nullptr && FFormuls->FormulDataCount() > 0);
  const formdef::TGorv2FormulData* selected = FormulData();
  for (int tab = 0; tab < tc_Document->count(); ++tab) {
    if (tc_Document->tabData(tab).value<void*>() == selected)
      tc_Document->setCurrentIndex(tab);
  }
  const TRProfileInfo* profile = FProfiles.GetRProfileInfo(FProfiles.ProfileIndex());
  for (QAction* edit : {m_ProfileEdit, m2_ProfileEdit})
    edit->setEnabled(profile != nullptr && !profile->Simple);
  TKEMOLIBCustomPrinter* printer = Printer();
  // Without a printer the set is empty, so turning the paper, copies and collating are all
  // disabled.
  const TPrinterCapabilities capabilities =
      printer != nullptr ? printer->GetCapabilities() : TPrinterCapabilities();
  const bool canOrient = capabilities.testFlag(TPrinterCapability::pcOrientation);
  // A printer that cannot turn the paper prints portrait.
  if (printer != nullptr && !canOrient &&
      printer->GetOrientation() != TPrinterOrientation::poPortrait) {
    printer->SetOrientation(TPrinterOrientation::poPortrait);
    // The turn changes the sheet, so a full repaint is asked for; the timer runs it after this
    // method has ended.
    RepaintViewer(true);
  }
  const TPrinterOrientation orientation =
      printer != nullptr ? printer->GetOrientation() : TPrinterOrientation::poPortrait;
  // Gets the sheets and the place of the visible page directly and not through OnGetTarget, which
  // would commit the page field.
  SettingsColumn->Show(
      {&FNewPagesSetup, FPageVisible.PageSetupIndex, PrintDocumentViewer->DualPagesMode()},
      orientation, canOrient);
  m_portrait->setChecked(orientation == TPrinterOrientation::poPortrait);
  m_landscape->setChecked(orientation == TPrinterOrientation::poLandscape);
  m_landscape->setEnabled(canOrient);
  // The text is left alone only while the user is at it: the field has the focus, was changed and
  // is not blank. In the other cases it shows the pages really set.
  if (!e_Pages->hasFocus() || !e_Pages->isModified() || e_Pages->text().trimmed().isEmpty()) {
    e_Pages->setText(FPages.PagesToText(PagesToPrint()));
    e_Pages->setModified(false);
  }
  // A reference and not a copy, so the count of copies corrected below is changed in the profile's
  // options themselves.
  TProfileOptions& options = Options();
  for (QAction* launch : {m_LaunchPDF, m2_LaunchPDF})
    launch->setChecked(options.PDFAutoLaunch);
  for (QAction* folder : {m_OpenFolderPDF, m2_OpenFolderPDF})
    folder->setChecked(options.PDFOpenFolder);
  UpdateOrderControls();
  UpdatePageNotice();
  UpdateDefaultPrintAction();
  // The data searched for is the page index; with no match the box shows no page.
  e_VisiblePage->setCurrentIndex(e_VisiblePage->findData(FPageVisible.PageIndex));
  platform::TStringList visibleLayers;
  // The viewer names its visible layers in one comma text, and each item carries its layer's
  // symbol as data.
  visibleLayers.SetCommaText(PrintDocumentViewer->VisibleLayersSymbols());
  for (int i = 0; i < cb_Layers->count(); ++i) {
    QListWidgetItem* item = cb_Layers->item(i);
    const bool shown = visibleLayers.IndexOf(item->data(Qt::UserRole).toString()) >= 0;
    item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
  }
  UpdateTabIcons();
  const bool copies = capabilities.testFlag(TPrinterCapability::pcCopies);
  // A printer that cannot make copies itself gets a count of 1, which also switches collating off
  // below.
  if (!copies)
    options.CopiesNum = 1;
  e_CopiesCount->setValue(options.CopiesNum);
  e_CopiesCount->setEnabled(copies);
  // Depends on the object name given in BuildControls; without that label the call would go
  // through a null pointer.
  findChild<QLabel*>(u"l_CopiesCount"_s)->setEnabled(copies);
  c_Collate->setChecked(options.CopiesCollate);
  // Collating needs a printer that can do it and at least two copies; the check mark itself stays
  // as chosen.
  c_Collate->setEnabled(capabilities.testFlag(TPrinterCapability::pcCollation) &&
                        options.CopiesNum > 1);
  if (FFormuls != nullptr)
    FCorrections->UpdateCommandStates();
  // Lowered at the very end, after the last control is set, so that the user's changes count
  // again.
  IsUpdateFrame = false;
}

}  // namespace blankor::print
