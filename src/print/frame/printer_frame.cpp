#include "print/frame/printer_frame.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/message_boxes.h"
#include "formdef/forms/formul_data.h"
#include "platform/message_box.h"
#include "print/objects/engine_components.h"
#include "print/profiles/print_setups.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMinWidth = 695;
constexpr int kMinHeight = 538;

}  // namespace

TGorv2VCLCustomPrinterFrame::TGorv2VCLCustomPrinterFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName(u"PrinterFrame"_s);
  setMinimumSize(kMinWidth, kMinHeight);
  QFont font(u"Tahoma"_s);
  font.setPixelSize(12);
  setFont(font);
  FCorrections = std::make_unique<TPrinterFrameCorrections>(*this);
  BuildMenus();
  BuildControls();
  FProfiles.SetViewer(PrintDocumentViewer);
  FProfiles.OnDataTransfer = [this](QObject* Sender, const QString& DataID, QByteArray& Data,
                                    TDataTransferType DataType, TDataTransferAction Action) {
    if (OnDataTransfer)
      OnDataTransfer(Sender, DataID, Data, DataType, Action);
  };
  FProfiles.OnProfileChanged = [this] {
    FPages.SetPagesToPrint({});
    RebuildPagesSetup();
    UpdateFrame();
  };
  FProfiles.OnListChanged = [this] { FillProfiles(); };
  UpdateDefaultPrintAction();
}

TGorv2VCLCustomPrinterFrame::~TGorv2VCLCustomPrinterFrame() {
  FNewPagesSetup.Clear();
}

void TGorv2VCLCustomPrinterFrame::BuildMenus() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(u"MainMenu1"_s);
  QMenu* window = MainMenu1->addMenu(u"&Okno"_s);
  m_Close = window->addAction(u"Zamknij"_s, this, [this] { CloseHostForm(); });
  FCorrections->AddMainMenu(*MainMenu1->addMenu(u"&Strona"_s));
  PrintMenu2 = MainMenu1->addMenu(u"&Wykonaj"_s);
  PrintMenu = new QMenu(this);
  PrintMenu->setObjectName(u"PrintMenu"_s);
  // The popup's items and their main-menu twins run the same actions.
  const auto addItems = [this](QMenu* menu, const QString& folderCaption, QAction*& print,
                               QAction*& mail, QAction*& pdf, QAction*& launch, QAction*& folder) {
    print = menu->addAction(u"Drukowanie"_s, this, [this] { m_PrintClick(); });
    mail = menu->addAction(u"Wysłanie e-mail z plikiem PDF"_s);
    connect(mail, &QAction::triggered, this, [this, mail] { m_SaveToPDFClick(mail); });
    menu->addSeparator();
    pdf = menu->addAction(u"Tworzenie pliku PDF"_s);
    connect(pdf, &QAction::triggered, this, [this, pdf] { m_SaveToPDFClick(pdf); });
    launch = menu->addAction(u"- w domyślnej przeglądarce"_s, this, [this] { m_LaunchPDFClick(); });
    folder = menu->addAction(folderCaption, this, [this] { m_OpenFolderPDFClick(); });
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
  c_Printers->setToolTip(u"Wybór drukarki lub pliku PDF."_s);
  profileLabel->setBuddy(c_Printers);
  connect(c_Printers, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!IsUpdateFrame && index >= 0)
      FProfiles.SetProfileIndex(index);
  });
  profileRow->addWidget(profileLabel);
  profileRow->addWidget(c_Printers, 1);
  layout->addLayout(profileRow);

  tc_Document = new QTabBar(this);
  tc_Document->setObjectName(u"tc_Document"_s);
  tc_Document->hide();
  connect(tc_Document, &QTabBar::currentChanged, this, [this](int tab) {
    if (IsUpdateFrame || tab < 0)
      return;
    SetFormulData(
        static_cast<formdef::TGorv2FormulData*>(tc_Document->tabData(tab).value<void*>()));
  });
  layout->addWidget(tc_Document);
  layout->addWidget(FCorrections->Panel());

  PrintDocumentViewer = new TGorv2VCLPrintDocumentViewer(this);
  PrintDocumentViewer->setObjectName(u"PrintDocumentViewer"_s);
  PrintDocumentViewer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  PrintDocumentViewer->OnGetPagesSetup = [this](TGorv2VCLCustomPrintDocumentViewer*,
                                                TPagesSetup*& APagesSetup) {
    APagesSetup = &FNewPagesSetup;
  };
  PrintDocumentViewer->OnGetPageToPrint = [this](TGorv2VCLCustomPrintDocumentViewer*,
                                                 int32_t& APageNum, int32_t& APageIndex) {
    APageNum = FPageVisible.PageIndex + 1;
    APageIndex = FPageVisible.PageSetupIndex;
  };
  layout->addWidget(PrintDocumentViewer, 1);

  auto* strip = new QHBoxLayout;
  auto* visibleLabel = new QLabel(u"Widoczna stron&a:"_s, this);
  e_VisiblePage = new QComboBox(this);
  e_VisiblePage->setObjectName(u"e_VisiblePage"_s);
  visibleLabel->setBuddy(e_VisiblePage);
  connect(e_VisiblePage, &QComboBox::currentIndexChanged, this, [this](int item) {
    if (!IsUpdateFrame && item >= 0)
      SetPageIndex(e_VisiblePage->itemData(item).toInt());
  });
  strip->addWidget(visibleLabel);
  strip->addWidget(e_VisiblePage);
  c_DocsSeparate = new QCheckBox(u"Separuj formularze"_s, this);
  connect(c_DocsSeparate, &QCheckBox::toggled, this, [this](bool on) {
    if (!IsUpdateFrame)
      Options().FormulsSeparate = on;
  });
  strip->addWidget(c_DocsSeparate);
  auto* copiesLabel = new QLabel(u"Ile egz."_s, this);
  copiesLabel->setObjectName(u"l_CopiesCount"_s);
  strip->addWidget(copiesLabel);
  e_CopiesCount = new QSpinBox(this);
  e_CopiesCount->setObjectName(u"e_CopiesCount"_s);
  e_CopiesCount->setRange(1, 10);
  connect(e_CopiesCount, &QSpinBox::valueChanged, this, [this](int copies) {
    if (IsUpdateFrame)
      return;
    Options().CopiesNum = copies;
    UpdateFrame();
  });
  strip->addWidget(e_CopiesCount);
  c_Collate = new QCheckBox(u"Sortuj"_s, this);
  connect(c_Collate, &QCheckBox::toggled, this, [this](bool on) {
    if (IsUpdateFrame)
      return;
    Options().CopiesCollate = on;
    UpdateFrame();
  });
  strip->addWidget(c_Collate);
  strip->addStretch(1);
  b_Cancel = new QPushButton(u"Zamknij"_s, this);
  b_Cancel->setObjectName(u"b_Cancel"_s);
  connect(b_Cancel, &QPushButton::clicked, this, [this] { b_CancelClick(); });
  b_Apply = new QPushButton(u"Akceptuj"_s, this);
  b_Apply->setObjectName(u"b_Apply"_s);
  b_Apply->setToolTip(u"Zapisuje dokonane ustawienia"_s);
  connect(b_Apply, &QPushButton::clicked, this, [this] { ApplySettings(); });
  b_Print = new QPushButton(this);
  b_Print->setObjectName(u"b_Print"_s);
  connect(b_Print, &QPushButton::clicked, this, [this] { b_PrintClick(); });
  b_PrintMenu = new QToolButton(this);
  b_PrintMenu->setObjectName(u"b_PrintMenu"_s);
  b_PrintMenu->setArrowType(Qt::DownArrow);
  connect(b_PrintMenu, &QToolButton::clicked, this,
          [this] { PrintMenu->popup(b_Print->mapToGlobal(QPoint(0, b_Print->height()))); });
  for (QWidget* button : {static_cast<QWidget*>(b_Cancel), static_cast<QWidget*>(b_Apply),
                          static_cast<QWidget*>(b_Print), static_cast<QWidget*>(b_PrintMenu)})
    strip->addWidget(button);
  layout->addLayout(strip);
}

void TGorv2VCLCustomPrinterFrame::SetFormuls(TGorv2VCLFormuls* Value) {
  FFormuls = Value;
  FPages.Formuls = Value;
  FPages.FormulDataIndex = -1;
  FPages.SetPagesToPrint({});
  FNewPagesSetup.Clear();
  PrintDocumentViewer->SetVCLFormuls(Value);
  PrintDocumentViewer->SetFormulDataIndex(-1);
  if (Value == nullptr) {
    PrintDocumentViewer->ClearBasicPagesSetup();
    FCorrections->ClearLoadedUserFieldsCorrect();
    return;
  }
  FCorrections->LoadUserFieldsCorrect();
  FProfiles.UpdatePrinters();
  FillProfiles();
  RebuildTabs();
  FillLayers();
  RebuildPagesSetup();
  FCorrections->Updatecb_CorrectFieldList();
  UpdateFrame();
}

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
  for (qsizetype i = 0; FFormuls != nullptr && i < FFormuls->FormulDataCount(); ++i) {
    if (FFormuls->GetFormulData(i) == Value) {
      SetFormulDataIndex(static_cast<int32_t>(i));
      return;
    }
  }
}

void TGorv2VCLCustomPrinterFrame::SetFormulDataIndex(int32_t Value) {
  if (Value == FPages.FormulDataIndex)
    return;
  FPages.FormulDataIndex = Value;
  FPages.SetPagesToPrint({});
  PrintDocumentViewer->SetFormulDataIndex(Value);
  RebuildPagesSetup();
  FCorrections->Updatecb_CorrectFieldList();
  UpdateFrame();
}

TKEMOLIBCustomPrinter* TGorv2VCLCustomPrinterFrame::Printer() {
  return PrintDocumentViewer->Printer();
}

void TGorv2VCLCustomPrinterFrame::SetPrinter(TKEMOLIBCustomPrinter* Value) {
  PrintDocumentViewer->SetPrinter(Value);
  PrintDocumentViewer->UpdateAndRepaint(true);
  UpdateFrame();
}

void TGorv2VCLCustomPrinterFrame::FillProfiles() {
  IsUpdateFrame = true;
  c_Printers->clear();
  for (qsizetype i = 0; i < FProfiles.Count(); ++i)
    c_Printers->addItem(FProfiles.DisplayName(i));
  c_Printers->setCurrentIndex(static_cast<int>(FProfiles.ProfileIndex()));
  IsUpdateFrame = false;
}

// Every layer of the documents is printed until the profile says otherwise.
void TGorv2VCLCustomPrinterFrame::FillLayers() {
  if (!PrintDocumentViewer->VisibleLayersSymbols().isEmpty())
    return;
  QStringList layers;
  PrintDocumentViewer->GetLayers(&layers, false);
  QStringList symbols;
  for (const QString& layer : layers)
    symbols.append(layer.section(u'=', 0, 0));
  symbols.removeDuplicates();
  PrintDocumentViewer->SetVisibleLayersSymbols(symbols.join(u','));
}

void TGorv2VCLCustomPrinterFrame::RebuildTabs() {
  IsUpdateFrame = true;
  const formdef::TGorv2FormulData* selected = FormulData();
  while (tc_Document->count() > 0)
    tc_Document->removeTab(0);
  const qsizetype count = FFormuls != nullptr ? FFormuls->FormulDataCount() : 0;
  const auto addTab = [this](const QString& caption, formdef::TGorv2FormulData* document) {
    const int tab = tc_Document->addTab(caption);
    tc_Document->setTabData(tab, QVariant::fromValue(static_cast<void*>(document)));
  };
  if (count >= 2)
    addTab(u"Wszystkie"_s, nullptr);
  for (qsizetype i = 0; i < count; ++i) {
    formdef::TGorv2FormulData* document = FFormuls->GetFormulData(i);
    if (count >= 2 || document->FormulDefinition() != nullptr)
      addTab(document->TitleShort(), document);
  }
  for (int tab = 0; tab < tc_Document->count(); ++tab) {
    if (tc_Document->tabData(tab).value<void*>() == selected)
      tc_Document->setCurrentIndex(tab);
  }
  IsUpdateFrame = false;
  // With a single tab its document is the one shown.
  if (count == 1 && tc_Document->count() == 1)
    FPages.FormulDataIndex = 0;
}

void TGorv2VCLCustomPrinterFrame::RebuildPagesSetup() {
  FNewPagesSetup.Clear();
  NewPagesSetup();
  PrintDocumentViewer->UpdateAndRepaint(true);
}

// The sheets share the preview's basic setup, so that what is loaded into
// it and what the user changes here are the same data.
TPagesSetup& TGorv2VCLCustomPrinterFrame::NewPagesSetup(bool NoDataLoad) {
  if (FNewPagesSetup.Count() > 0 || FFormuls == nullptr)
    return FNewPagesSetup;
  FNewPagesSetup.Clear();
  FPages.DualPageMode = PrintDocumentViewer->DualPagesMode();
  QList<int32_t> sheets;
  for (const TRPagesToPrint& entry : PagesToPrint())
    if (!entry.EmptyPage)
      sheets.append(entry.PageNo);
  if (const std::unique_ptr<TPagesSetup> setup = PrintDocumentViewer->CreateOrgPagesSetup(sheets))
    FNewPagesSetup.Assign(*setup);
  const TDataTransfer transfer(OnDataTransfer, this);
  QStringList problems = LoadPrintSetups(
      BasicPagesSetup(), {*FFormuls, FProfiles.ProfileID(), FPages.DualPageMode, transfer},
      NoDataLoad);
  FillVisiblePages();
  PrintDocumentViewer->UpdateFieldCorrect();
  // A damaged text stays unread at every rebuild; the user hears of it once.
  problems.removeIf([this](const QString& problem) { return FReportedProblems.contains(problem); });
  FReportedProblems.append(problems);
  if (!problems.isEmpty())
    core::MessageBoxByIcon(problems.join(u'\n'), platform::MB_OK | platform::MB_ICONWARNING);
  return FNewPagesSetup;
}

void TGorv2VCLCustomPrinterFrame::FillVisiblePages() {
  IsUpdateFrame = true;
  e_VisiblePage->clear();
  bool visibleListed = false;
  for (const TRPagesToPrint& entry : FPagesToPrintCache) {
    if (entry.EmptyPage)
      continue;
    e_VisiblePage->addItem(QString::number(entry.PageNo), entry.PageIndex);
    visibleListed = visibleListed || entry == FPageVisible;
  }
  if (!visibleListed) {
    const auto first = std::find_if(FPagesToPrintCache.cbegin(), FPagesToPrintCache.cend(),
                                    [](const TRPagesToPrint& entry) { return !entry.EmptyPage; });
    FPageVisible = first != FPagesToPrintCache.cend() ? *first : TRPagesToPrint();
  }
  e_VisiblePage->setCurrentIndex(e_VisiblePage->findData(FPageVisible.PageIndex));
  IsUpdateFrame = false;
}

void TGorv2VCLCustomPrinterFrame::SetPageIndex(int32_t Value) {
  for (const TRPagesToPrint& entry : PagesToPrint()) {
    if (!entry.EmptyPage && entry.PageIndex == Value) {
      FPageVisible = entry;
      break;
    }
  }
  UpdateFrame();
  PrintDocumentViewer->UpdateAndRepaint(true);
}

void TGorv2VCLCustomPrinterFrame::UpdateFrame() {
  if (IsUpdateFrame)
    return;
  IsUpdateFrame = true;
  tc_Document->setVisible(FFormuls != nullptr && FFormuls->FormulDataCount() > 0);
  const formdef::TGorv2FormulData* selected = FormulData();
  for (int tab = 0; tab < tc_Document->count(); ++tab) {
    if (tc_Document->tabData(tab).value<void*>() == selected)
      tc_Document->setCurrentIndex(tab);
  }
  TProfileOptions& options = Options();
  for (QAction* launch : {m_LaunchPDF, m2_LaunchPDF})
    launch->setChecked(options.PDFAutoLaunch);
  for (QAction* folder : {m_OpenFolderPDF, m2_OpenFolderPDF})
    folder->setChecked(options.PDFOpenFolder);
  c_DocsSeparate->setChecked(options.FormulsSeparate);
  UpdateDefaultPrintAction();
  e_VisiblePage->setCurrentIndex(e_VisiblePage->findData(FPageVisible.PageIndex));
  TKEMOLIBCustomPrinter* printer = Printer();
  const TPrinterCapabilities capabilities =
      printer != nullptr ? printer->GetCapabilities() : TPrinterCapabilities();
  const bool copies = capabilities.testFlag(TPrinterCapability::pcCopies);
  if (!copies)
    options.CopiesNum = 1;
  e_CopiesCount->setValue(options.CopiesNum);
  e_CopiesCount->setEnabled(copies);
  findChild<QLabel*>(u"l_CopiesCount"_s)->setEnabled(copies);
  c_Collate->setChecked(options.CopiesCollate);
  c_Collate->setEnabled(capabilities.testFlag(TPrinterCapability::pcCollation) &&
                        options.CopiesNum > 1);
  if (FFormuls != nullptr)
    FCorrections->UpdateCommandStates();
  IsUpdateFrame = false;
}

}  // namespace blankor::print
