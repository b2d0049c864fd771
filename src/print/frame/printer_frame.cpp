#include "print/frame/printer_frame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "formdef/figures/figure_definition.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "print/objects/engine_components.h"
#include "print/printers/paper_printer.h"
#include "print/printers/pdf_printer.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

constexpr int kMinWidth = 695;
constexpr int kMinHeight = 538;

// The documents the pages of the list number: the selected one, or all.
QList<formdef::TGorv2FormulData*> NumberedDocuments(TGorv2VCLFormuls& formuls, int32_t index) {
  QList<formdef::TGorv2FormulData*> documents;
  if (index >= 0) {
    if (formdef::TGorv2FormulData* document = formuls.GetFormulData(index))
      documents.append(document);
    return documents;
  }
  for (qsizetype i = 0; i < formuls.FormulDataCount(); ++i)
    documents.append(formuls.GetFormulData(i));
  return documents;
}

}  // namespace

TGorv2VCLCustomPrinterFrame::TGorv2VCLCustomPrinterFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName(u"PrinterFrame"_s);
  setMinimumSize(kMinWidth, kMinHeight);
  QFont font(u"Tahoma"_s);
  font.setPixelSize(12);
  setFont(font);
  BuildMenus();
  BuildControls();
  UpdateDefaultPrintAction();
}

TGorv2VCLCustomPrinterFrame::~TGorv2VCLCustomPrinterFrame() {
  FNewPagesSetup.Clear();
  if (FPrinter != nullptr)
    FPrinter->ReleaseRef();
}

void TGorv2VCLCustomPrinterFrame::BuildMenus() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(u"MainMenu1"_s);
  QMenu* window = MainMenu1->addMenu(u"&Okno"_s);
  m_Close = window->addAction(u"Zamknij"_s, this, [this] { CloseHostForm(); });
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

  // The preview takes this place.
  PreviewArea = new QWidget(this);
  PreviewArea->setObjectName(u"PreviewArea"_s);
  PreviewArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  new QVBoxLayout(PreviewArea);
  layout->addWidget(PreviewArea, 1);

  auto* strip = new QHBoxLayout;
  c_DocsSeparate = new QCheckBox(u"Separuj formularze"_s, this);
  connect(c_DocsSeparate, &QCheckBox::toggled, this, [this](bool on) {
    if (!IsUpdateFrame)
      FFormulsSeparate = on;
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
    FCopiesNum = copies;
    UpdateFrame();
  });
  strip->addWidget(e_CopiesCount);
  c_Collate = new QCheckBox(u"Sortuj"_s, this);
  connect(c_Collate, &QCheckBox::toggled, this, [this](bool on) {
    if (IsUpdateFrame)
      return;
    FCopiesCollate = on;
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
  Printer();
  RebuildTabs();
  RebuildPagesSetup();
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
  RebuildPagesSetup();
  UpdateFrame();
}

TKEMOLIBCustomPrinter* TGorv2VCLCustomPrinterFrame::Printer() {
  if (FPrinter == nullptr) {
    TKEMOLIBCustomPrinter* printer = nullptr;
    if (QPrinterInfo::defaultPrinter().isNull())
      printer = new TKEMOLIBPDFPrinter;
    else
      printer = new TKEMOLIBPrinter;
    SetPrinter(printer);
  }
  return FPrinter;
}

void TGorv2VCLCustomPrinterFrame::SetPrinter(TKEMOLIBCustomPrinter* Value) {
  if (Value == FPrinter)
    return;
  if (Value != nullptr)
    Value->AddRef();
  if (FPrinter != nullptr)
    FPrinter->ReleaseRef();
  FPrinter = Value;
  if (FFormuls != nullptr)
    UpdateFrame();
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

void TGorv2VCLCustomPrinterFrame::ClearPagesSetup() {
  FNewPagesSetup.Clear();
}

// One sheet a page to print, each page placed and turned as its definition
// proposes for single-page printing.
void TGorv2VCLCustomPrinterFrame::RebuildPagesSetup() {
  ClearPagesSetup();
  if (FFormuls == nullptr)
    return;
  QList<std::pair<formdef::TGorv2FormulData*, int32_t>> pages;
  for (formdef::TGorv2FormulData* document : NumberedDocuments(*FFormuls, FPages.FormulDataIndex)) {
    formdef::TGorv2FormulDefinition* definition = document->FormulDefinition();
    for (int32_t i = 0; definition != nullptr && i < definition->DefaultPageCount(); ++i)
      pages.append({document, definition->DefaultPage(i).ID});
  }
  for (const TRPagesToPrint& entry : PagesToPrint()) {
    if (entry.EmptyPage || entry.PageIndex < 0 || entry.PageIndex >= pages.size())
      continue;
    const auto& [document, pageID] = pages[entry.PageIndex];
    const qsizetype sheet = FNewPagesSetup.New();
    FNewPagesSetup.SetFormulDataID(sheet, document->DataID());
    FNewPagesSetup.SetFormulDefSymbol(sheet, document->FormulDefSymbol());
    FNewPagesSetup.SetFormulDefVersion(sheet, document->FormulDefVersion());
    FNewPagesSetup.SetLargePageScale(sheet, {100, 100});
    FNewPagesSetup.SetPageDefID(sheet, 0, pageID);
    if (const formdef::TGorv2PageDefinition* page =
            document->FormulDefinition()->PageDefByID(pageID)) {
      FNewPagesSetup.SetPageAngle(sheet, 0, page->DefaultPrintRotateAngle());
      FNewPagesSetup.SetPagePos(
          sheet, 0, TPoint(page->DefaultPrintMargins().Left, page->DefaultPrintMargins().Top));
    }
  }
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
  for (QAction* launch : {m_LaunchPDF, m2_LaunchPDF})
    launch->setChecked(FPDFAutoLaunch);
  for (QAction* folder : {m_OpenFolderPDF, m2_OpenFolderPDF})
    folder->setChecked(FPDFOpenFolder);
  c_DocsSeparate->setChecked(FFormulsSeparate);
  UpdateDefaultPrintAction();
  const TPrinterCapabilities capabilities =
      FPrinter != nullptr ? FPrinter->GetCapabilities() : TPrinterCapabilities();
  const bool copies = capabilities.testFlag(TPrinterCapability::pcCopies);
  if (!copies)
    FCopiesNum = 1;
  e_CopiesCount->setValue(FCopiesNum);
  e_CopiesCount->setEnabled(copies);
  findChild<QLabel*>(u"l_CopiesCount"_s)->setEnabled(copies);
  c_Collate->setChecked(FCopiesCollate);
  c_Collate->setEnabled(capabilities.testFlag(TPrinterCapability::pcCollation) && FCopiesNum > 1);
  IsUpdateFrame = false;
}

}  // namespace blankor::print
