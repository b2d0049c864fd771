/*
 * Keeps the list of print profiles and moves the current one's settings between the viewer, its
 * printer and the stored texts. UpdatePrinters builds the list from the PDF printer, the installed
 * printers and the stored list, then settles which profile is current. SetProfileIndex switches
 * the viewer's printer and has LoadProfileData read the profile's text; SaveProfile goes the other
 * way and writes that text and the list. NewProfile, EditProfile and DeleteProfile save and then
 * call UpdatePrinters, so an index does not last across them; a profile is recognised by its ID.
 */
#include "print/profiles/print_profiles.h"

#include <algorithm>

#include <QPrinterInfo>

#include "core/ini/ini_escape.h"
#include "core/text/unique_name.h"
#include "formdef/forms/formul_definition.h"
#include "platform/number_conversion.h"
#include "print/preview/print_preview.h"
#include "print/printers/custom_printer.h"
#include "print/printers/paper_printer.h"
#include "print/printers/pdf_printer.h"

namespace blankor::print {

namespace {

const QString kPaperClass = QStringLiteral("TKEMOLIBPrinter");
const QString kPdfClass = QStringLiteral("TKEMOLIBPDFPrinter");

QString Flag(bool Value) {
  return Value ? QStringLiteral("1") : QStringLiteral("0");
}

bool On(const platform::TStringList& Lines, const QString& Key) {
  return Lines.Values(Key) == QLatin1String("1");
}

// "1" or no such key.
bool OnUnlessOff(const platform::TStringList& Lines, const QString& Key) {
  return Lines.IndexOfName(Key) < 0 || On(Lines, Key);
}

// A printer that is not a PDF printer, or a null pointer, counts as a paper printer.
QString ClassOf(TKEMOLIBCustomPrinter* Printer) {
  return dynamic_cast<TKEMOLIBPDFPrinter*>(Printer) != nullptr ? kPdfClass : kPaperClass;
}

bool ByName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) < 0;
}

// A profile's name is one line: each line break in it stands as a space.
QString OneLineName(QString Name) {
  // The CR LF pair goes first; replaced one by one, its two characters would leave two spaces.
  return Name.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
      .replace(u'\r', u' ')
      .replace(u'\n', u' ')
      .replace(QChar(u'\0'), u' ');
}

}  // namespace

bool IsPrinterClassName(const QString& ClassName) {
  return ClassName == kPaperClass || ClassName == kPdfClass;
}

// The text has two parts with a comma between them: the lines in hexadecimal, then the printer's
// own data. Hexadecimal digits hold no comma, so the first comma is the border even when the
// printer's data has commas of its own.
QByteArray WriteProfileText(const TProfileText& Text) {
  const TProfileOptions& o = Text.Options;
  platform::TStringList lines;
  lines.Add(QStringLiteral("PID=") + Text.PrinterID);
  lines.Add(QStringLiteral("PDID=") + Text.DriverID);
  lines.Add(QStringLiteral("DM=") + Flag(o.DualPageMode));
  lines.Add(QStringLiteral("OF=") + Flag(o.OddFirstPrint));
  lines.Add(QStringLiteral("FS=") + Flag(o.FormulsSeparate));
  lines.Add(QStringLiteral("SP=") + Flag(o.StopAllPages));
  lines.Add(QStringLiteral("RO=") + Flag(o.EvenInReverseOrderPrint));
  lines.Add(QStringLiteral("CN=") + QString::number(o.CopiesNum));
  lines.Add(QStringLiteral("CC=") + Flag(o.CopiesCollate));
  lines.Add(QStringLiteral("PDFAL=") + Flag(o.PDFAutoLaunch));
  lines.Add(QStringLiteral("PDFOF=") + Flag(o.PDFOpenFolder));
  // Layers share one line as a comma list: A on and B off give LS=A=1,B=0. Without layers the line
  // is left out, which reading takes as no choice made, not as nothing printed.
  if (!Text.Layers.isEmpty()) {
    platform::TStringList layers;
    for (const auto& [symbol, printed] : Text.Layers)
      layers.Add(symbol + u'=' + Flag(printed));
    lines.Add(QStringLiteral("LS=") + layers.CommaText());
  }
  return LinesToHexText(lines) + ',' + Text.PrinterData;
}

// Without a comma the whole text is lines and the printer's data stays empty. Missing keys yield
// defaults: FS and PDFOF on, the other flags off, one copy.
TProfileText ReadProfileText(QByteArrayView Data) {
  const qsizetype comma = Data.indexOf(',');
  const platform::TStringList lines = HexTextToLines(comma < 0 ? Data : Data.first(comma));
  TProfileText text;
  if (comma >= 0)
    text.PrinterData = Data.sliced(comma + 1).toByteArray();
  text.HasLines = lines.Count() > 0;
  text.PrinterID = lines.Values(QStringLiteral("PID"));
  text.DriverID = lines.Values(QStringLiteral("PDID"));
  TProfileOptions& o = text.Options;
  o.DualPageMode = On(lines, QStringLiteral("DM"));
  o.OddFirstPrint = On(lines, QStringLiteral("OF"));
  o.FormulsSeparate = OnUnlessOff(lines, QStringLiteral("FS"));
  o.StopAllPages = On(lines, QStringLiteral("SP"));
  o.EvenInReverseOrderPrint = On(lines, QStringLiteral("RO"));
  o.CopiesNum = platform::StrToIntDef(lines.Values(QStringLiteral("CN")), 1);
  o.CopiesCollate = On(lines, QStringLiteral("CC"));
  o.PDFAutoLaunch = On(lines, QStringLiteral("PDFAL"));
  o.PDFOpenFolder = OnUnlessOff(lines, QStringLiteral("PDFOF"));
  // PrintedLayers is set whenever LS is there, even if no layer in it is on. SetProfileData then
  // shows no layers, while an unset list makes it show them all.
  if (lines.IndexOfName(QStringLiteral("LS")) >= 0) {
    platform::TStringList layers;
    layers.SetCommaText(lines.Values(QStringLiteral("LS")));
    QStringList printed;
    for (qsizetype i = 0; i < layers.Count(); ++i)
      if (layers.ValueFromIndex(i) == QLatin1String("1"))
        printed.append(layers.Names(i));
    text.PrintedLayers = printed;
  }
  return text;
}

// Null for an index outside the list, -1 included. The list entry owns the object, so the pointer
// survives the entry's move within the list but not its removal.
TRProfileInfo* TPrintProfiles::GetRProfileInfo(qsizetype Index) const {
  return Index >= 0 && Index < Count() ? FProfileList[size_t(Index)].Info.get() : nullptr;
}

qsizetype TPrintProfiles::IndexOfProfileID(const QString& ID) const {
  for (qsizetype i = 0; i < Count(); ++i)
    if (FProfileList[size_t(i)].Info->ID == ID)
      return i;
  return -1;
}

qsizetype TPrintProfiles::IndexOfName(const QString& Name) const {
  for (qsizetype i = 0; i < Count(); ++i)
    if (FProfileList[size_t(i)].Name.compare(Name, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

QString TPrintProfiles::ProfileID() const {
  const TRProfileInfo* current = GetRProfileInfo(FProfileIndex);
  return current != nullptr ? current->ID : QString();
}

void TPrintProfiles::SetProfileID(const QString& Value) {
  const qsizetype index = IndexOfProfileID(Value);
  if (index >= 0)
    SetProfileIndex(index);
}

// Choosing the current index again does nothing, so the events and the loading run for a real
// change. The index is set before them, since LoadProfileData finds the profile's text by
// ProfileID.
void TPrintProfiles::SetProfileIndex(qsizetype Value) {
  if (Value == FProfileIndex || Value < 0 || Value >= Count())
    return;
  FProfileIndex = Value;
  try {
    if (OnProfileChanging)
      OnProfileChanging();
    // The previous profile's page choices are cleared first, for both values of dual. The printer
    // must be switched before LoadProfileData, because ApplyDevice gives the stored settings to
    // the printer then in the viewer.
    if (FViewer != nullptr) {
      if (TGorv2VCLFormuls* formuls = FViewer->VCLFormuls())
        for (qsizetype i = 0; i < formuls->FormulDefCount(); ++i)
          for (bool dual : {false, true})
            formuls->GetFormulDef(i)->SetPagesToPrint(dual, QString());
      FViewer->ClearBasicPagesSetup();
      SwitchPrinterTo(*GetRProfileInfo(Value));
    }
    LoadProfileData();
    if (FViewer != nullptr)
      FViewer->UpdatePrinter();
    if (OnProfileChanged)
      OnProfileChanged();
  } catch (...) {
    // The profile is current however far its settings got.
  }
  Refreshed();
}

void TPrintProfiles::SwitchPrinterTo(const TRProfileInfo& Profile) {
  if (ClassOf(FViewer->Printer()) != Profile.PrinterClass)
    FViewer->SetPrinter(NewPrinterOfClass(Profile.PrinterClass));
  FViewer->Printer()->SetID(Profile.PrinterID);
}

// The part of an entry before its first = is the symbol. A symbol met again is skipped, and the
// flag tells whether the viewer shows that layer now.
QList<QPair<QString, bool>> TPrintProfiles::LayersOfViewer() const {
  QList<QPair<QString, bool>> layers;
  if (FViewer == nullptr)
    return layers;
  QStringList all;
  FViewer->GetLayers(&all, false);
  platform::TStringList visible;
  visible.SetCommaText(FViewer->VisibleLayersSymbols());
  for (const QString& layer : all) {
    const QString symbol = layer.section(u'=', 0, 0);
    if (std::none_of(layers.begin(), layers.end(),
                     [&](const auto& known) { return known.first == symbol; }))
      layers.append({symbol, visible.IndexOf(symbol) >= 0});
  }
  return layers;
}

// Without a viewer the text carries the options alone, with no printer and no layers. With one,
// the viewer's dual page mode replaces the one in FOptions.
QByteArray TPrintProfiles::ProfileData() {
  TProfileText text;
  text.Options = FOptions;
  if (FViewer != nullptr) {
    TKEMOLIBCustomPrinter* printer = FViewer->Printer();
    text.PrinterID = printer->GetID();
    text.DriverID = printer->DriverID();
    text.PrinterData = printer->GetPrinterData();
    KeepChosenDevice(*printer, text);
    text.Options.DualPageMode = FViewer->DualPagesMode();
    text.Layers = LayersOfViewer();
  }
  return WriteProfileText(text);
}

// While a stand-in prints for a missing printer, the profile keeps the
// printer the user chose, with that printer's own settings as they were
// stored, so that it prints there again once the printer is back.
void TPrintProfiles::KeepChosenDevice(TKEMOLIBCustomPrinter& Printer, TProfileText& Text) const {
  // A PDF printer has no wanted printer, hence the early return. If the device last loaded is not
  // the wanted one, its driver and data belong to another printer, so both are left empty.
  auto* paper = dynamic_cast<TKEMOLIBPrinter*>(&Printer);
  if (paper == nullptr || paper->WantedID() == Text.PrinterID)
    return;
  Text.PrinterID = paper->WantedID();
  const bool stored = FLoadedDevice.PrinterID == Text.PrinterID;
  Text.DriverID = stored ? FLoadedDevice.DriverID : QString();
  Text.PrinterData = stored ? FLoadedDevice.PrinterData : QByteArray();
}

void TPrintProfiles::SetProfileData(const QByteArray& Value) {
  const TProfileText text = ReadProfileText(Value);
  FOptions = text.Options;
  FLoadedDevice = {text.PrinterID, text.DriverID, text.PrinterData};
  if (FViewer == nullptr)
    return;
  FViewer->SetDualPagesMode(text.Options.DualPageMode);
  platform::TStringList printed;
  if (text.PrintedLayers)
    for (const QString& symbol : *text.PrintedLayers)
      printed.Add(symbol);
  else
    for (const auto& layer : LayersOfViewer())
      printed.Add(layer.first);
  FViewer->SetVisibleLayersSymbols(printed.CommaText());
  // A text without lines leaves the printer as SetProfileIndex put it.
  if (text.HasLines)
    ApplyDevice(text);
}

// The device's own settings only for the same device and driver.
void TPrintProfiles::ApplyDevice(const TProfileText& Text) {
  TKEMOLIBCustomPrinter* printer = FViewer->Printer();
  if (printer->GetID() != Text.PrinterID)
    printer->SetID(Text.PrinterID);
  // SetID may have ended on another printer, so the ID is compared again. Data stored under driver
  // A is likewise not handed to the same printer once it runs driver B.
  if (printer->GetID() != Text.PrinterID || printer->DriverID() != Text.DriverID)
    return;
  printer->SetPrinterData(Text.PrinterData);
  if (const auto* pdf = dynamic_cast<const TKEMOLIBPDFPrinter*>(printer))
    Report(pdf->SettingsProblem());
}

void TPrintProfiles::Report(const QString& Problem) const {
  if (!Problem.isEmpty() && OnProblem)
    OnProblem(Problem);
}

// Writes one line per profile ID and the chosen ID last. A user's own profile gives, for example,
// id7=NAME=Biuro,CN=TKEMOLIBPrinter,PID=Laser. A built-in one gives at most HD=1, since
// UpdatePrinters makes it anew, but its line is written even when empty: IsGonePrinterProfile
// looks for it.
QByteArray TPrintProfiles::ProfileListData() const {
  platform::TStringList lines;
  QStringList written;
  for (const TEntry& entry : FProfileList) {
    const TRProfileInfo& info = *entry.Info;
    if (written.contains(info.ID))
      continue;
    written.append(info.ID);
    platform::TStringList items;
    if (info.Hide)
      items.Add(QStringLiteral("HD=1"));
    if (!info.Simple) {
      items.Add(QStringLiteral("NAME=") + entry.Name);
      items.Add(QStringLiteral("CN=") + info.PrinterClass);
      items.Add(QStringLiteral("PID=") + info.PrinterID);
    }
    // Escaped as the store's lines are, so that no value starts a line.
    lines.Add(core::EscapeIniKey(info.ID) + u'=' + core::EscapeIniValue(items.CommaText()));
  }
  lines.Add(QStringLiteral("SelectID=") + core::EscapeIniValue(ProfileID()));
  return LinesToHexText(lines);
}

void TPrintProfiles::SetProfileListData(const QByteArray& Value) {
  const platform::TStringList lines = HexTextToLines(Value);
  std::vector<TEntry> stored;
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    const QString id = core::UnescapeIni(lines.Names(i));
    if (id == QLatin1String("SelectID"))
      continue;
    platform::TStringList items;
    items.SetCommaText(core::UnescapeIni(lines.ValueFromIndex(i)));
    const bool hide = items.Values(QStringLiteral("HD")) == QLatin1String("1");
    // A profile already in the list, such as a built-in one, takes just its hidden state from the
    // line.
    if (const qsizetype known = IndexOfProfileID(id); known >= 0) {
      FProfileList[size_t(known)].Info->Hide = hide;
      continue;
    }
    const QString printerClass = items.Values(QStringLiteral("CN"));
    // One profile per ID: the list is written so, and its texts are kept
    // under the ID.
    const bool collected = std::any_of(stored.begin(), stored.end(),
                                       [&](const TEntry& entry) { return entry.Info->ID == id; });
    if (!IsPrinterClassName(printerClass) || collected)
      continue;
    auto info = std::make_unique<TRProfileInfo>(
        TRProfileInfo{id, items.Values(QStringLiteral("PID")), printerClass, false, hide});
    stored.push_back({OneLineName(items.Values(QStringLiteral("NAME"))), std::move(info)});
  }
  // Sorted apart and then appended, so the stored profiles do not mix with the built-in ones.
  // Equal names keep their stored order.
  std::stable_sort(stored.begin(), stored.end(),
                   [](const TEntry& a, const TEntry& b) { return ByName(a.Name, b.Name); });
  for (TEntry& entry : stored)
    FProfileList.push_back(std::move(entry));
  // Chosen last, when the stored profiles can be found by ID. A built-in profile whose printer is
  // gone gets its entry back first, or SetProfileID would find nothing and the choice would be
  // lost.
  const QString select = core::UnescapeIni(lines.Values(QStringLiteral("SelectID")));
  if (IsGonePrinterProfile(lines, select))
    Append(select, {select, select, kPaperClass, true, false});
  if (!select.isEmpty())
    SetProfileID(select);
}

// The chosen profile is a built-in one of a printer not installed now: its
// line names no class, and no installed printer has its ID.
bool TPrintProfiles::IsGonePrinterProfile(const platform::TStringList& Lines,
                                          const QString& ID) const {
  if (ID.isEmpty() || ID == kPdfPrinterID || IndexOfProfileID(ID) >= 0)
    return false;
  for (qsizetype i = 0; i < Lines.Count(); ++i) {
    if (core::UnescapeIni(Lines.Names(i)) != ID)
      continue;
    platform::TStringList items;
    items.SetCommaText(core::UnescapeIni(Lines.ValueFromIndex(i)));
    // The first line with the ID decides: a class name marks a user's own profile, its absence a
    // built-in one. An ID without a line gives false.
    return items.Values(QStringLiteral("CN")).isEmpty();
  }
  return false;
}

void TPrintProfiles::MarkWaitingPrinters(const QStringList& Installed) {
  // A user's own profile is not marked, even if its printer is missing. The flag is worked out
  // anew for each entry, so an installed printer clears it.
  for (TEntry& entry : FProfileList)
    entry.Info->Waiting = entry.Info->Simple && entry.Info->PrinterClass == kPaperClass &&
                          !Installed.contains(entry.Info->PrinterID);
  const TRProfileInfo* chosen = GetRProfileInfo(FProfileIndex);
  if (chosen != nullptr && chosen->Waiting)
    Report(QStringLiteral("Drukarki \"%1\" nie ma teraz w systemie druku. Jej profil czeka na nią "
                          "na liście; do tego czasu wydruk trafi na drukarkę domyślną.")
               .arg(chosen->PrinterID));
}

void TPrintProfiles::Append(const QString& Name, TRProfileInfo Info) {
  FProfileList.push_back({Name, std::make_unique<TRProfileInfo>(std::move(Info))});
}

void TPrintProfiles::SelectDefaultPrinter(const QString& DefaultPrinter) {
  for (qsizetype i = 0; i < Count(); ++i) {
    const TRProfileInfo& info = *FProfileList[size_t(i)].Info;
    if (info.PrinterClass == kPaperClass && info.PrinterID == DefaultPrinter) {
      SetProfileIndex(i);
      return;
    }
  }
}

void TPrintProfiles::UpdatePrinters() {
  // Taken before the list is rebuilt, since the old index says nothing about the new order.
  const QString remembered = ProfileID();
  ClearPrinters();
  QString defaultPrinter;
  QStringList installed;
  if (OnGetInstalledPrinters) {
    installed = OnGetInstalledPrinters(defaultPrinter);
  } else {
    installed = QPrinterInfo::availablePrinterNames();
    defaultPrinter = QPrinterInfo::defaultPrinterName();
  }
  // With the PDF profile added regardless of the system's printers, there is a profile to choose
  // even when none is installed.
  Append(kPdfProfileName, {kPdfPrinterID, kPdfPrinterID, kPdfClass, true, false});
  std::sort(installed.begin(), installed.end(), ByName);
  for (const QString& name : installed)
    Append(name, {name, name, kPaperClass, true, false});
  const QByteArray list =
      Transfer().Load(kProfileListDataID, TDataTransferType::dtt_PrinterProfile);
  // The damaged text is put aside before it is read, because the next SaveProfile writes a new
  // list under the same ID. An empty list counts as nothing stored, not as damage.
  if (!list.isEmpty() && !IsWholeHexText(list))
    Report(QStringLiteral("Zapisana lista profili drukowania jest uszkodzona. Odczytano z niej "
                          "to, co się dało, a całą odłożono jako \"%1\".")
               .arg(Transfer().SetAside(kProfileListDataID, TDataTransferType::dtt_PrinterProfile,
                                        list)));
  // The stored list's chosen ID comes first. The system's default printer is tried when there is
  // neither a list nor an earlier choice; after that come the profile remembered from before the
  // rebuild or, without one, the first in the list.
  if (!list.isEmpty())
    SetProfileListData(list);
  else if (ProfileID().isEmpty() && remembered.isEmpty())
    SelectDefaultPrinter(defaultPrinter);
  if (ProfileID().isEmpty()) {
    if (!remembered.isEmpty())
      SetProfileID(remembered);
    else
      SetProfileIndex(0);
  }
  // Runs after the choice is settled, because it also warns when the chosen profile's printer is
  // missing.
  MarkWaitingPrinters(installed);
  Refreshed();
}

// The ID is noted after SetProfileData returns, so a load that throws can be tried again. While it
// stays noted, choosing the same profile does not read the stored text over the settings in use.
void TPrintProfiles::LoadProfileData() {
  const QString id = ProfileID();
  if (!Transfer().Assigned() || id.isEmpty() || id == FLastLoadProfileID)
    return;
  SetProfileData(Transfer().Load(id, TDataTransferType::dtt_PrinterProfile));
  FLastLoadProfileID = id;
}

// Two texts are stored: the current profile's settings under its own ID, and the list, which also
// records which profile is current.
void TPrintProfiles::SaveProfile() {
  const QString id = ProfileID();
  if (!Transfer().Assigned() || id.isEmpty())
    return;
  Transfer().Save(id, TDataTransferType::dtt_PrinterProfile, ProfileData());
  Transfer().Save(kProfileListDataID, TDataTransferType::dtt_PrinterProfile, ProfileListData());
}

// Hands out copies, so the result stays usable after the list is rebuilt.
QList<QPair<QString, TRProfileInfo>> TPrintProfiles::BuiltInProfiles() const {
  QList<QPair<QString, TRProfileInfo>> profiles;
  for (const TEntry& entry : FProfileList)
    if (entry.Info->Simple)
      profiles.append({entry.Name, *entry.Info});
  return profiles;
}

// Numbers start at 1: with "Nowy Laser" taken the answer is "Nowy(1) Laser", then "Nowy(2) Laser".
// The printer's name is filled in last, so a %1 within it is left alone.
QString TPrintProfiles::ProposedNewName(const QString& PrinterName) const {
  QString name = QStringLiteral("Nowy %1").arg(PrinterName);
  for (int n = 1; IndexOfName(name) >= 0; ++n)
    name = QStringLiteral("Nowy(%1) %2").arg(n).arg(PrinterName);
  return name;
}

// The new profile is made current before saving, as SaveProfile stores the current one.
// UpdatePrinters then moves it from the end of the list to its place by name, and the stored
// SelectID keeps it chosen.
void TPrintProfiles::NewProfile(const QString& Name, const TRProfileInfo& Printer) {
  Append(OneLineName(Name),
         {core::NewUniqueName(true), Printer.PrinterID, Printer.PrinterClass, false, false});
  SetProfileIndex(Count() - 1);
  SaveProfile();
  UpdatePrinters();
}

void TPrintProfiles::EditProfile(const QString& Name, const TRProfileInfo& Printer) {
  TRProfileInfo* current = GetRProfileInfo(FProfileIndex);
  if (current == nullptr || current->Simple)
    return;
  current->PrinterID = Printer.PrinterID;
  current->PrinterClass = Printer.PrinterClass;
  FProfileList[size_t(FProfileIndex)].Name = OneLineName(Name);
  SaveProfile();
  UpdatePrinters();
  // UpdatePrinters rebuilds the entries, so the pointer from above may be gone and the profile is
  // looked up again.
  if (FViewer != nullptr && (current = GetRProfileInfo(FProfileIndex)) != nullptr) {
    SwitchPrinterTo(*current);
    FOptions.CopiesNum = FViewer->Printer()->GetCopies();
    FOptions.CopiesCollate = FViewer->Printer()->GetCollate();
  }
  Refreshed();
}

QStringList TPrintProfiles::UserProfileNames() const {
  QStringList names;
  for (const TEntry& entry : FProfileList)
    if (!entry.Info->Simple)
      names.append(entry.Name);
  return names;
}

void TPrintProfiles::DeleteProfile(const QString& Name) {
  const qsizetype index = IndexOfName(Name);
  if (index < 0 || FProfileList[size_t(index)].Info->Simple)
    return;
  // The choice moves to a neighbour before the entry goes, so that ProfileID names a remaining
  // profile when SaveProfile runs.
  if (index == FProfileIndex)
    SetProfileIndex(index > 0 ? index - 1 : index + 1);
  FProfileList.erase(FProfileList.begin() + index);
  // Entries behind the gap move up by one: with index 5 current, deleting index 3 makes it 4.
  if (FProfileIndex > index)
    --FProfileIndex;
  SaveProfile();
  UpdatePrinters();
}

void TPrintProfiles::Refreshed() {
  if (OnListChanged)
    OnListChanged();
}

}  // namespace blankor::print
