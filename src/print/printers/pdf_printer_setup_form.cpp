/*
 * Shows the PDF printer's settings in a dialog and writes them back only when it is accepted.
 * EditPrinter fills the fields, runs the dialog and copies the result. The paper list, the size
 * fields and the sample printer affect one another: choosing a paper sets the sizes, typing a size
 * selects a paper, and the sample entry takes the sheet from a real printer. IsUpdateForm breaks
 * the circle by silencing the change handlers while code fills the fields.
 */
#include "print/printers/pdf_printer_setup_form.h"

#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "platform/message_box.h"
#include "platform/string_list.h"
#include "print/printers/millimetre_edit.h"
#include "print/printers/paper_printer.h"
#include "print/printers/pdf_file_names.h"
#include "print/printers/pdf_printer.h"

namespace blankor::print {

using namespace Qt::StringLiterals;

namespace {

// The first is A4's position in FSizeList; the second is the width by which the sample printer's
// entry is recognised.
constexpr int kA4Entry = 1;
constexpr int kFromPrinter = -1;
// Far beyond any sheet; what is typed past the sheet is refused with a word.
constexpr double kLargestTypedMM = 1e7;

int64_t Hundredths(const QDoubleSpinBox* Edit) {
  // Rounded and not cut off, since 0.29 times 100 is slightly below 29 in binary floating point.
  return qRound64(Edit->value() * 100);
}

void SetHundredths(QDoubleSpinBox* Edit, int32_t Value) {
  Edit->setValue(Value / 100.0);
}

QString MillimetresText(int64_t Hundredths) {
  return TMillimetreEdit::MillimetreLocale().toString(double(Hundredths) / 100, 'f',
                                                      QLocale::FloatingPointShortest);
}

bool RunModal(TPDFPrinterSetupForm& Form) {
  return Form.exec() == QDialog::Accepted;
}

// One hook serves all dialogs of the program; it starts as the ordinary modal run and can be
// replaced through SetExecuteHook.
TPDFPrinterSetupForm::TExecuteHook& ExecuteHook() {
  static TPDFPrinterSetupForm::TExecuteHook hook = &RunModal;
  return hook;
}

QString AskForFolder(QWidget* Owner, const QString& Start) {
  return QFileDialog::getExistingDirectory(Owner, u"Folder dla plików PDF:"_s, Start);
}

TPDFPrinterSetupForm::TFolderDialog& FolderDialog() {
  static TPDFPrinterSetupForm::TFolderDialog dialog = &AskForFolder;
  return dialog;
}

// An entry is comma text, so a name with spaces stands in quotes and comes out without them.
QString EntryName(const QString& Entry) {
  platform::TStringList fields;
  fields.SetCommaText(Entry);
  return fields.Count() > 0 ? fields.Strings(0) : QString();
}

}  // namespace

TPDFPrinterSetupForm::TPDFPrinterSetupForm(QWidget* Owner) : QDialog(Owner) {
  FormCreate();
}

TPDFPrinterSetupForm::~TPDFPrinterSetupForm() = default;

void TPDFPrinterSetupForm::SetExecuteHook(TExecuteHook Hook) {
  // An empty hook brings back the ordinary modal run, so the stored one can always be called.
  ExecuteHook() = Hook ? std::move(Hook) : TExecuteHook(&RunModal);
}

void TPDFPrinterSetupForm::SetFolderDialog(TFolderDialog Dialog) {
  FolderDialog() = Dialog ? std::move(Dialog) : TFolderDialog(&AskForFolder);
}

// Adds a labelled millimetre field as one row. The parent must already have a QGridLayout, as the
// cast does not check it. The label joins FFocusLabels, through which UpdateForm greys it together
// with its field.
QDoubleSpinBox* TPDFPrinterSetupForm::SpinEdit(const QString& Caption, QWidget* Parent, int Row) {
  auto* grid = static_cast<QGridLayout*>(Parent->layout());
  auto* label = new QLabel(Caption, Parent);
  auto* edit = new TMillimetreEdit(Parent);
  edit->setDecimals(2);
  // Negative and oversized values can be typed on purpose: SheetProblem then names the number
  // entered, where a tight range would change it silently.
  edit->setRange(-kLargestTypedMM, kLargestTypedMM);
  label->setBuddy(edit);
  FFocusLabels.append(label);
  grid->addWidget(label, Row, 0);
  grid->addWidget(edit, Row, 1);
  return edit;
}

void TPDFPrinterSetupForm::FormCreate() {
  setWindowTitle(u"Ustawienia dla tworzenia pliku PDF"_s);
  setFixedSize(484, 504);
  auto* main = new QVBoxLayout(this);

  auto* sheet = new QWidget(this);
  auto* grid = new QGridLayout(sheet);
  auto* paperLabel = new QLabel(u"Rozmiar kartki:"_s, sheet);
  c_PaperSize = new QComboBox(sheet);
  paperLabel->setBuddy(c_PaperSize);
  FFocusLabels.append(paperLabel);
  grid->addWidget(paperLabel, 0, 0);
  grid->addWidget(c_PaperSize, 0, 1);
  e_SheetWidth = SpinEdit(u"&szerokość (mm):"_s, sheet, 1);
  e_SheetHeight = SpinEdit(u"&wysokość (mm):"_s, sheet, 2);
  e_MargTop = SpinEdit(u"margines &górny (mm)"_s, sheet, 3);
  e_MargBottom = SpinEdit(u"margines &dolny (mm)"_s, sheet, 4);
  e_MargLeft = SpinEdit(u"margines &lewy (mm)"_s, sheet, 5);
  e_MargRight = SpinEdit(u"margines &prawy (mm)"_s, sheet, 6);
  auto* printerLabel = new QLabel(u"Drukarka wzorcow&a:"_s, sheet);
  c_PrinterList = new QComboBox(sheet);
  printerLabel->setBuddy(c_PrinterList);
  FFocusLabels.append(printerLabel);
  b_printerSetup = new QPushButton(u"&Ustawienia"_s, sheet);
  grid->addWidget(printerLabel, 7, 0);
  grid->addWidget(c_PrinterList, 7, 1);
  grid->addWidget(b_printerSetup, 7, 2);
  main->addWidget(sheet);

  gb_Folders = new QGroupBox(u"Folder dla plików PDF:"_s, this);
  auto* folders = new QGridLayout(gb_Folders);
  // The documents folder is what KeptPdfFolder answers when the temporary folder is chosen, so the
  // caption shows where the files really go.
  rb_tempDir = new QRadioButton(
      u"Folder &dokumentów: %1"_s.arg(QDir::toNativeSeparators(KeptPdfFolder(true, {}))),
      gb_Folders);
  rb_tempDir->setChecked(true);
  rb_Folder = new QRadioButton(gb_Folders);
  e_FolderName = new QLineEdit(gb_Folders);
  e_FolderName->installEventFilter(this);
  b_FolderName = new QToolButton(gb_Folders);
  b_FolderName->setText(u"..."_s);
  l_FolderPath = new QLabel(gb_Folders);
  ShowFolderPath();
  core::GuardedConnect(e_FolderName, &QLineEdit::textChanged, this, [this] { ShowFolderPath(); });
  c_OpenFolder = new QCheckBox(u"Otwieraj folder po zapisaniu pliku"_s, gb_Folders);
  c_OpenFolder->setChecked(true);
  folders->addWidget(rb_tempDir, 0, 0, 1, 3);
  folders->addWidget(rb_Folder, 1, 0);
  folders->addWidget(e_FolderName, 1, 1);
  folders->addWidget(b_FolderName, 1, 2);
  folders->addWidget(l_FolderPath, 2, 1, 1, 2);
  folders->addWidget(c_OpenFolder, 3, 0, 1, 3);
  main->addWidget(gb_Folders);

  cb_ViewPDF_default =
      new QCheckBox(u"Zawsze otwieraj podgląd w domyślnej przeglądarce plików PDF."_s, this);
  c_emailAttached = new QCheckBox(u"Dołącz plik do listu e-mail"_s, this);
  main->addWidget(cb_ViewPDF_default);
  main->addWidget(c_emailAttached);
  auto* buttons = new QHBoxLayout();
  BitBtn1 = new QPushButton(u"Akceptuj"_s, this);
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(u"Anuluj"_s, this);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  main->addLayout(buttons);

  // Each entry is a name, a width and a height in millimetres. Sizes of -1 stand for the sample
  // printer's sheet and 0 for a free size. The free size has to stay last, because
  // SelectPaperBySize falls back to the last entry, and A4 has to stay where kA4Entry points.
  FSizeList = {u"A5,150,210"_s, u"A4,210,297"_s, u"A3,297,418"_s, u"\"Pobrany z drukarki\",-1,-1"_s,
               u"\"Dowolny rozmiar\",0,0"_s};
  for (const QString& entry : std::as_const(FSizeList))
    c_PaperSize->addItem(EntryName(entry));
  const QStringList names = QPrinterInfo::availablePrinterNames();
  for (int i = 0; i < names.size(); ++i)
    c_PrinterList->addItem(names[i], i);
  c_PrinterList->model()->sort(0);
  for (QDoubleSpinBox* edit : {e_MargTop, e_MargBottom, e_MargLeft, e_MargRight})
    edit->setValue(5);
  c_PaperSize->setCurrentIndex(kA4Entry);
  // The fields get their first values before the handlers below are connected, so none of them
  // runs on a half-built form.
  UpdateForm();

  // The activated signal comes only from the user's own choice, not from setCurrentIndex. Code
  // that changes the selection must therefore call UpdateForm itself where the fields are to
  // follow.
  core::GuardedConnect(c_PaperSize, &QComboBox::activated, this, [this] { UpdateForm(); });
  core::GuardedConnect(c_PrinterList, &QComboBox::activated, this,
                       [this] { c_PrinterListClick(); });
  core::GuardedConnect(e_SheetWidth, &QDoubleSpinBox::valueChanged, this,
                       [this] { e_SheetSizeChange(); });
  core::GuardedConnect(e_SheetHeight, &QDoubleSpinBox::valueChanged, this,
                       [this] { e_SheetSizeChange(); });
  core::GuardedConnect(b_printerSetup, &QPushButton::clicked, this,
                       [this] { b_printerSetupClick(); });
  core::GuardedConnect(b_FolderName, &QToolButton::clicked, this, [this] { b_FolderNameClick(); });
  core::GuardedConnect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  core::GuardedConnect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// A sheet the PDF can draw on: sides of 1 mm to the largest PDF page, and
// margins that leave some of each side.
std::pair<QDoubleSpinBox*, QString> TPDFPrinterSetupForm::SheetProblem() const {
  // With a sample printer the fields are disabled and show its sheet, so there is nothing the user
  // could correct.
  if (FUsePrinter)
    return {};
  struct TSide {
    QDoubleSpinBox* side;
    QDoubleSpinBox* before;
    QDoubleSpinBox* after;
    QString name;
    QString margins;
  };
  for (const TSide& s :
       {TSide{e_SheetWidth, e_MargLeft, e_MargRight, u"Szerokość"_s, u"lewy i prawy"_s},
        TSide{e_SheetHeight, e_MargTop, e_MargBottom, u"Wysokość"_s, u"górny i dolny"_s}}) {
    const int64_t side = Hundredths(s.side);
    // The limits are 1 mm (100) and 5080 mm (508000). The first problem found is returned, width
    // before height, with the field to put right.
    if (side < 100 || side > kLargestPdfSide)
      return {s.side, u"%1 kartki musi wynosić od 1 do %2 mm, a wpisano %3 mm."_s.arg(
                          s.name, MillimetresText(kLargestPdfSide), MillimetresText(side))};
    for (QDoubleSpinBox* margin : {s.before, s.after})
      if (Hundredths(margin) < 0)
        return {margin, u"Margines nie może być ujemny, a wpisano %1 mm."_s.arg(
                            MillimetresText(Hundredths(margin)))};
    const int64_t margins = Hundredths(s.before) + Hundredths(s.after);
    // On a side of 210 mm, margins of 105 and 105 mm are refused and 105 and 104.99 mm pass.
    if (margins >= side)
      return {s.before->value() >= s.after->value() ? s.before : s.after,
              u"Marginesy %1 (razem %2 mm) nie zostawiają miejsca do druku na kartce o "
              "wymiarze %3 mm."_s.arg(s.margins, MillimetresText(margins), MillimetresText(side))};
  }
  return {};
}

void TPDFPrinterSetupForm::BitBtn1Click() {
  // A null field means that the sheet is fine. Otherwise the dialog stays open with the wrong
  // number selected, ready to be typed over.
  const auto [edit, problem] = SheetProblem();
  if (edit == nullptr) {
    accept();
    return;
  }
  core::MessageBoxByIcon(problem, platform::MB_OK | platform::MB_ICONWARNING);
  edit->setFocus();
  edit->selectAll();
}

bool TPDFPrinterSetupForm::Execute(QWidget* /*AParentHandl*/) {
  return ExecuteHook()(*this);
}

TKEMOLIBPrinter& TPDFPrinterSetupForm::Printer() {
  // The sample printer is created on first use, so a dialog that needs only its own sheet never
  // makes one.
  if (!FPrinter)
    FPrinter = std::make_unique<TKEMOLIBPrinter>();
  return *FPrinter;
}

void TPDFPrinterSetupForm::GetPaperSize(int Index, int& Width, int& Height) const {
  platform::TStringList fields;
  // An index outside the list, such as -1 for no selection, gives 0 by 0, which is the same as the
  // free size.
  if (Index >= 0 && Index < FSizeList.size())
    fields.SetCommaText(FSizeList[Index]);
  Width = fields.Count() > 1 ? fields.Strings(1).toInt() : 0;
  Height = fields.Count() > 2 ? fields.Strings(2).toInt() : 0;
}

// Selects the paper with exactly this size: 21000 by 29700 finds A4. A size lying on its side,
// 29700 by 21000, matches no entry and becomes the free size.
void TPDFPrinterSetupForm::SelectPaperBySize(int64_t Width, int64_t Height) {
  for (int i = 0; i < FSizeList.size(); ++i) {
    int w = 0;
    int h = 0;
    GetPaperSize(i, w, h);
    if (w * 100 == Width && h * 100 == Height) {
      c_PaperSize->setCurrentIndex(i);
      return;
    }
  }
  c_PaperSize->setCurrentIndex(int(FSizeList.size()) - 1);
}

// Shows the sample's sheet in portrait form, with the same swaps as the PDF printer's stored
// sheet: in landscape the sample's top margin appears as the left one and its bottom margin as the
// right one. UpdateForm calls it with IsUpdateForm set, so filling the fields does not change the
// paper selection.
void TPDFPrinterSetupForm::ShowSampleSheet() {
  const TPrinterMargins m = Printer().GetPrinterMargins();
  const bool landscape = Printer().GetOrientation() == TPrinterOrientation::poLandscape;
  SetHundredths(e_SheetWidth, landscape ? m.sheetHeight : m.sheetWidth);
  SetHundredths(e_SheetHeight, landscape ? m.sheetWidth : m.sheetHeight);
  SetHundredths(e_MargLeft, landscape ? m.TopMarg : m.LeftMarg);
  SetHundredths(e_MargTop, landscape ? m.LeftMarg : m.TopMarg);
  SetHundredths(e_MargRight, landscape ? m.BottomMarg : m.RightMarg);
  SetHundredths(e_MargBottom, landscape ? m.RightMarg : m.BottomMarg);
}

// Brings the fields into line with the selected paper. A fixed size is written into the fields,
// the free size leaves what is typed, and the sample entry loads the printer's sheet and locks the
// fields.
void TPDFPrinterSetupForm::UpdateForm() {
  if (IsUpdateForm)
    return;
  // Setting the sizes below emits valueChanged. Without this flag, the width arriving before the
  // height would make e_SheetSizeChange select another paper halfway through.
  IsUpdateForm = true;
  int w = 0;
  int h = 0;
  GetPaperSize(c_PaperSize->currentIndex(), w, h);
  if (w >= 0) {
    if (w > 0) {
      e_SheetWidth->setValue(w);
      e_SheetHeight->setValue(h);
    }
    FUsePrinter = false;
  } else if (w == kFromPrinter) {
    FUsePrinter = true;
    try {
      ShowSampleSheet();
    } catch (const std::exception&) {
      // When the sample's sheet cannot be read, the form falls back to the numbers in its fields.
      FUsePrinter = false;
    }
  }
  for (QDoubleSpinBox* edit : {e_SheetWidth, e_MargLeft, e_MargRight})
    edit->setEnabled(w >= 0);
  for (QDoubleSpinBox* edit : {e_SheetHeight, e_MargTop, e_MargBottom})
    edit->setEnabled(h >= 0);
  c_PrinterList->setEnabled(w == kFromPrinter);
  b_printerSetup->setEnabled(w == kFromPrinter);
  if (c_PrinterList->isEnabled() && c_PrinterList->currentIndex() < 0)
    c_PrinterList->setCurrentIndex(c_PrinterList->findText(Printer().GetID()));
  else if (!c_PrinterList->isEnabled())
    c_PrinterList->setCurrentIndex(-1);
  for (QLabel* label : std::as_const(FFocusLabels))
    label->setEnabled(label->buddy()->isEnabled());
  IsUpdateForm = false;
}

void TPDFPrinterSetupForm::c_PrinterListClick() {
  if (!IsUpdateForm)
    Printer().SetPrinterIndex(c_PrinterList->currentData().toInt());
  UpdateForm();
}

// Typing 297 by 418 selects A3 and other sizes end at the free entry. Selecting from code does not
// emit activated, so the typed numbers are not overwritten.
void TPDFPrinterSetupForm::e_SheetSizeChange() {
  if (!IsUpdateForm)
    SelectPaperBySize(Hundredths(e_SheetWidth), Hundredths(e_SheetHeight));
}

void TPDFPrinterSetupForm::b_printerSetupClick() {
  if (!Printer().SetupDialogExecute(this))
    return;
  // The printer may have been changed in its own dialog, so the list is set again from its ID
  // before the sheet is reloaded.
  c_PrinterList->setCurrentIndex(c_PrinterList->findText(Printer().GetID()));
  UpdateForm();
}

// A relative folder lies in the documents folder: the user sees which.
void TPDFPrinterSetupForm::ShowFolderPath() {
  l_FolderPath->setText(u"Pliki trafią do: %1"_s.arg(
      QDir::toNativeSeparators(KeptPdfFolder(false, e_FolderName->text()))));
}

void TPDFPrinterSetupForm::b_FolderNameClick() {
  const QString folder = FolderDialog()(this, e_FolderName->text());
  // An empty text means that the folder dialog was cancelled.
  if (folder.isEmpty())
    return;
  if (!QDir(folder).exists()) {
    if (core::MessageBoxByIcon(u"Wybrany katalog nie istnieje. Czy utworzyć?"_s,
                               platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
      return;
    QDir().mkpath(folder);
  }
  // The two buttons exclude each other, and Qt does not let the checked one of such a group be
  // unchecked directly; checking the other is what moves the choice.
  rb_tempDir->setChecked(false);
  rb_Folder->setChecked(true);
  // The change of text also refreshes the path shown below the field.
  e_FolderName->setText(folder);
}

bool TPDFPrinterSetupForm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == e_FolderName && Event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Alt+Down opens the folder dialog, as it opens the list of a combo box. The key is consumed
    // even when the button is disabled, so the edit field does not act on it.
    if (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) {
      if (b_FolderName->isEnabled())
        b_FolderName->click();
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

// Selects the paper entry that matches the choice. With true, UpdateForm also loads the sample's
// sheet and may set FUsePrinter back to false if that fails. With false, only the selection
// follows the sizes in the fields, and the caller has to call UpdateForm to enable them.
void TPDFPrinterSetupForm::SetUsePrinter(bool Value) {
  FUsePrinter = Value;
  try {
    if (Value) {
      for (int i = 0; i < FSizeList.size(); ++i) {
        int w = 0;
        int h = 0;
        GetPaperSize(i, w, h);
        if (w == kFromPrinter) {
          c_PaperSize->setCurrentIndex(i);
          break;
        }
      }
      UpdateForm();
    } else {
      SelectPaperBySize(Hundredths(e_SheetWidth), Hundredths(e_SheetHeight));
    }
  } catch (const std::exception&) {
    // The list stays as it was.
  }
}

bool TPDFPrinterSetupForm::EditPrinter(TKEMOLIBPDFPrinter& Printer, QWidget* Parent) {
  TPDFPrinterSetupForm form(Parent);
  if (Printer.UsePrinter()) {
    try {
      TKEMOLIBPrinter& sample = form.Printer();
      // The sample is rebuilt in this order: first the printer, then its stored data, but only if
      // the same driver is behind it, since the data was taken from that driver. The orientation
      // comes last, so that the PDF printer's own wins over the one in the data.
      sample.SetID(Printer.PrinterID());
      if (sample.DriverID() == Printer.PrinterDriverID())
        sample.SetPrinterData(Printer.SamplePrinterData());
      sample.SetOrientation(Printer.GetOrientation());
      form.SetUsePrinter(true);
    } catch (const std::exception&) {
      Printer.SetUsePrinter(false);
    }
  } else if (Printer.StoredMargins().sheetWidth > 0) {
    const TPrinterMargins& s = Printer.StoredMargins();
    // The handlers stay silent until all the numbers are in; only then is the paper chosen from
    // the complete size.
    form.IsUpdateForm = true;
    SetHundredths(form.e_SheetWidth, s.sheetWidth);
    SetHundredths(form.e_SheetHeight, s.sheetHeight);
    SetHundredths(form.e_MargLeft, s.LeftMarg);
    SetHundredths(form.e_MargTop, s.TopMarg);
    SetHundredths(form.e_MargRight, s.RightMarg);
    SetHundredths(form.e_MargBottom, s.BottomMarg);
    form.IsUpdateForm = false;
    form.SetUsePrinter(false);
    form.UpdateForm();
  }
  form.cb_ViewPDF_default->setChecked(Printer.AutoLaunch());
  form.rb_tempDir->setChecked(Printer.TempFolderPDF());
  form.rb_Folder->setChecked(!Printer.TempFolderPDF());
  form.e_FolderName->setText(Printer.FolderPDF());
  form.c_OpenFolder->setChecked(Printer.OpenFolderAfterSave());
  form.c_emailAttached->setChecked(Printer.SendEmail());
  if (!form.Execute(Parent))
    return false;
  Printer.SetUsePrinter(form.UsePrinter());
  if (form.UsePrinter()) {
    // SetSourcePrinter copies what it needs, because the sample belongs to the form and goes away
    // with it.
    Printer.SetSourcePrinter(&form.Printer());
  } else {
    TPrinterMargins s = Printer.StoredMargins();
    // The resolution is not the form's to set; GetPrinterMargins puts in the screen's.
    s.lpx = s.lpy = 0;
    // The accept button lets through sides of up to 508000 with smaller margins, so these numbers
    // fit into 32 bits.
    s.sheetWidth = int32_t(Hundredths(form.e_SheetWidth));
    s.sheetHeight = int32_t(Hundredths(form.e_SheetHeight));
    s.LeftMarg = int32_t(Hundredths(form.e_MargLeft));
    s.TopMarg = int32_t(Hundredths(form.e_MargTop));
    s.RightMarg = int32_t(Hundredths(form.e_MargRight));
    s.BottomMarg = int32_t(Hundredths(form.e_MargBottom));
    Printer.SetStoredMargins(s);
  }
  Printer.SetAutoLaunch(form.cb_ViewPDF_default->isChecked());
  Printer.SetTempFolderPDF(form.rb_tempDir->isChecked());
  // The folder is kept even when the documents folder is chosen, so it is offered again the next
  // time.
  Printer.SetFolderPDF(form.e_FolderName->text());
  // The dialog has no field for the file name mask, and accepting it clears the one stored.
  Printer.SetFileNameMask(QString());
  Printer.SetSendEmail(form.c_emailAttached->isChecked());
  Printer.SetOpenFolderAfterSave(form.c_OpenFolder->isChecked());
  return true;
}

}  // namespace blankor::print
