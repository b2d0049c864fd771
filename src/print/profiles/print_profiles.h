// Print profiles: a named choice of output device (an installed printer or
// the PDF file output) with the print options the user set for it. One
// built-in profile per installed printer, one for PDF and any number of user
// profiles; the profile list text and each profile's text travel through
// the data-transfer event. The printer frame shows the list and binds its
// controls to the options.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "print/profiles/data_transfer.h"

class QObject;

namespace blankor::platform {
class TStringList;
}

namespace blankor::print {

class TGorv2VCLCustomPrintDocumentViewer;
class TKEMOLIBCustomPrinter;

inline const QString kPdfPrinterID = QStringLiteral("WPPDFPrinter");
inline const QString kPdfProfileName = QStringLiteral("=> Do pliku PDF");
inline const QString kProfileListDataID = QStringLiteral("ProfileList");

struct TRProfileInfo {
  QString ID;
  // The installed printer's name, or kPdfPrinterID.
  QString PrinterID;
  // "TKEMOLIBPrinter" or "TKEMOLIBPDFPrinter".
  QString PrinterClass;
  // Built in: not edited, not deleted, no stored name.
  bool Simple = false;
  bool Hide = false;
  // A printer's own profile whose printer the print system lacks for now:
  // it stays listed, and prints on the default meanwhile. A user profile
  // stays listed anyway, and is told of when it prints.
  bool Waiting = false;
};

// Whether a printer class of that name is registered.
bool IsPrinterClassName(const QString& ClassName);

struct TProfileOptions {
  bool DualPageMode = false;
  bool OddFirstPrint = false;
  bool FormulsSeparate = true;
  bool StopAllPages = false;
  bool EvenInReverseOrderPrint = false;
  int32_t CopiesNum = 1;
  bool CopiesCollate = false;
  bool PDFAutoLaunch = false;
  bool PDFOpenFolder = true;

  bool operator==(const TProfileOptions&) const = default;
};

// A profile text: the settings lines, a comma, the device's own settings.
struct TProfileText {
  QString PrinterID;
  QString DriverID;
  TProfileOptions Options;
  // Symbol and whether printed, one per layer; none writes no LS line.
  QList<QPair<QString, bool>> Layers;
  // Read: the printed layers; none when the text names no layers (all
  // printed).
  std::optional<QStringList> PrintedLayers;
  QByteArray PrinterData;
  // Read: the settings part had at least one line.
  bool HasLines = false;
};

QByteArray WriteProfileText(const TProfileText& Text);
// Keys absent or unreadable take their defaults.
TProfileText ReadProfileText(QByteArrayView Data);

// The list of profiles of the printer frame, in the order shown: the PDF
// profile, the installed printers by name, the user profiles by name.
class TPrintProfiles {
 public:
  explicit TPrintProfiles(QObject* Sender = nullptr) : FSender(Sender) {}

  TDataTransferEvent OnDataTransfer;
  // The frame's own work when a profile becomes current: before the
  // printer changes (emptying what was set up for the old one) and after
  // the profile's text is applied (rebuilding the sheets). Failures there
  // are ignored.
  std::function<void()> OnProfileChanging;
  std::function<void()> OnProfileChanged;
  // The list or its current entry changed: the frame refills its list.
  std::function<void()> OnListChanged;
  // A stored text could not be taken as it is: the Polish text tells the
  // user what was damaged and what stands in its place.
  std::function<void(const QString& Problem)> OnProblem;

  // Shows the current profile's printer, dual mode and layers; not owned.
  void SetViewer(TGorv2VCLCustomPrintDocumentViewer* Value) { FViewer = Value; }
  TProfileOptions& Options() { return FOptions; }

  qsizetype Count() const { return qsizetype(FProfileList.size()); }
  const QString& DisplayName(qsizetype Index) const { return FProfileList[size_t(Index)].Name; }
  // None out of range.
  TRProfileInfo* GetRProfileInfo(qsizetype Index) const;
  qsizetype IndexOfProfileID(const QString& ID) const;
  qsizetype IndexOfName(const QString& Name) const;

  QString ProfileID() const;
  void SetProfileID(const QString& Value);
  qsizetype ProfileIndex() const { return FProfileIndex; }
  void SetProfileIndex(qsizetype Value);

  // The current settings as a profile text, and applying one (an empty
  // text sets the defaults).
  QByteArray ProfileData();
  void SetProfileData(const QByteArray& Value);
  QByteArray ProfileListData() const;
  void SetProfileListData(const QByteArray& Value);

  // The installed printers' names and the default one's; unassigned, the
  // platform's printer list answers.
  std::function<QStringList(QString& DefaultPrinter)> OnGetInstalledPrinters;
  // Rebuilds the list from the installed printers and the stored list.
  void UpdatePrinters();
  void ClearPrinters() { FProfileList.clear(); }
  void LoadProfileData();
  void SaveProfile();

  // The built-in profiles, for the profile editor's list.
  QList<QPair<QString, TRProfileInfo>> BuiltInProfiles() const;
  // "Nowy HP", then "Nowy(1) HP", … while a profile has that name.
  QString ProposedNewName(const QString& PrinterName) const;
  // A user profile on Printer's device, made current and stored.
  void NewProfile(const QString& Name, const TRProfileInfo& Printer);
  // The current user profile moves to Printer's device under Name.
  void EditProfile(const QString& Name, const TRProfileInfo& Printer);
  // The user profiles, for the delete menu.
  QStringList UserProfileNames() const;
  // A built-in or unknown profile is kept; the current profile stays
  // current unless it is the one deleted.
  void DeleteProfile(const QString& Name);

 private:
  struct TEntry {
    QString Name;
    std::unique_ptr<TRProfileInfo> Info;
  };

  TDataTransfer Transfer() const { return TDataTransfer(OnDataTransfer, FSender); }
  void Append(const QString& Name, TRProfileInfo Info);
  void SelectDefaultPrinter(const QString& DefaultPrinter);
  void SwitchPrinterTo(const TRProfileInfo& Profile);
  QList<QPair<QString, bool>> LayersOfViewer() const;
  void ApplyDevice(const TProfileText& Text);
  bool IsGonePrinterProfile(const platform::TStringList& Lines, const QString& ID) const;
  void MarkWaitingPrinters(const QStringList& Installed);
  void KeepChosenDevice(TKEMOLIBCustomPrinter& Printer, TProfileText& Text) const;
  void Refreshed();
  void Report(const QString& Problem) const;

  QObject* FSender;
  std::vector<TEntry> FProfileList;
  qsizetype FProfileIndex = -1;
  QString FLastLoadProfileID;
  TProfileOptions FOptions;
  // The device part of the profile text applied last.
  struct TDevice {
    QString PrinterID;
    QString DriverID;
    QByteArray PrinterData;
  } FLoadedDevice;
  TGorv2VCLCustomPrintDocumentViewer* FViewer = nullptr;
};

}  // namespace blankor::print
