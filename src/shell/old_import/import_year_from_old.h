// The import of one taxpayer-year of the older programs' data folders into
// the store: each old document becomes a new document of the current form
// module of its symbol, its values turned into the current field texts,
// with the links of its form sets; set members of another year or
// taxpayer are queued for the caller.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include <blankor/intf_ptr.h>

#include "docview/data/document_data.h"
#include "store/old_xjq_data.h"
#include "store/pelvor_db_intf.h"

namespace blankor::shell {

class TDocumentsForm;

// A new document of the current module of `Symbol` in the context; null
// when there is no module.
using TOldImportNewDocument = std::function<IntfPtr<docview::IGorv5DaneDokumentu>(
    const QString& Symbol, const QString& DataArea)>;
// Writes the document into the stored one; `HasContext` when the document
// belongs to a context.
using TOldImportSaveDocument = std::function<void(docview::IGorv5DaneDokumentu& Document,
                                                  store::IPelvor_DataDoc& Stored, bool HasContext)>;

// The two through the viewer window, as its own opening and saving do.
TOldImportNewDocument ViewerNewDocument(TDocumentsForm& Window);
TOldImportSaveDocument ViewerSaveDocument(TDocumentsForm& Window);

// One field's old value as its field text: the entries by the field's value
// type, the old amount list ([kwoty_]) or formula ([wzory_]) and note.
struct TOldFieldValue {
  QString Value;
  std::optional<QString> Amounts;
  std::optional<QString> Formula;
  std::optional<QString> Note;
};
QStringList OldFieldEntries(calc::IPelvor_DataField& Field, const TOldFieldValue& Old,
                            QChar DecimalChar, QChar ThousandChar);

class TImportYearFromOldXJQ {
 public:
  using TAddMessage =
      std::function<void(TImportYearFromOldXJQ* Sender, const QString& Text, int32_t Flag)>;
  using TImportProgress =
      std::function<void(TImportYearFromOldXJQ* Sender, int32_t DocumentsMax, bool& Break,
                         int32_t FormPosition, int32_t FormsMax, int32_t DocumentPosition)>;

  TImportYearFromOldXJQ(store::IPelvor_DBManager* Store, TOldImportNewDocument NewDocument,
                        TOldImportSaveDocument SaveDocument);

  QString OldXJQDataBasePath;
  uint16_t OldYear = 0;
  QString OldPodatnikDataPath;
  QString UserID;
  QString DataArea;
  QString PodatnikOpis;
  int32_t PodatnikIndex = 0;
  TAddMessage OnAddMessage;
  TImportProgress OnImportProgress;
  store::TDoImportu DoImportu;
  store::TImportowane Importowane;

  // Without IDs every document of the taxpayer-year, with the sets of its
  // own folder; with IDs only those, with the sets of SetFolder's year
  // SetYear. False after a break.
  bool ImportData(bool ReplaceExisting, const QString& SetFolder = {}, const QStringList& IDs = {},
                  uint16_t SetYear = 0);
  // The last ImportData ended on a break.
  bool Broken() const { return FBreak; }
  // The taxpayer's folder with the year's subfolder, ending with "/".
  QString OldFullPodatnikDataPathWithYear() const;

  void AddErr(const QString& Text);
  void AddMessage(const QString& Text);
  void RaportLevelInc() { ++FRaportLevel; }
  void RaportLevelDec() { FRaportLevel = FRaportLevel > 0 ? FRaportLevel - 1 : 0; }
  void RaportLevelClear() { FRaportLevel = 0; }
  int32_t ErrorCount() const { return static_cast<int32_t>(FErrors.size()); }
  QString Error(int32_t Index) const { return FErrors.value(Index); }

 private:
  struct TForm;
  // One line of the year's list: the form's documents, all or those in `IDs`.
  void ImportForm(const QString& Symbol, const QString& FileName, const QString& Folder,
                  const QStringList& IDs, bool ReplaceExisting, int32_t FormPosition,
                  int32_t FormsCount);
  // False when the module of the form is missing.
  bool ImportDocument(TForm& Form, const QString& ID, bool ReplaceExisting);
  void FillDocument(docview::IGorv5DaneDokumentu& Document, TForm& Form, const QString& ID,
                    platform::TDateTime Moment);
  void LinkDocument(docview::IGorv5DaneDokumentu& Document, const QString& ID);
  // Queues `ID` when the set records another year or taxpayer for `Member`.
  void QueueWhenElsewhere(const QString& ID, const QString& SetParent, const QString& Member);
  void SetField(docview::IGorv5DaneDokumentu& Document, TForm& Form, const QString& ID,
                const QString& Symbol, const QString& Value);
  bool Progress(int32_t DocumentsMax, int32_t FormPosition, int32_t FormsMax,
                int32_t DocumentPosition);
  // The last progress once more, so that a long document lets the window
  // breathe; a break it brings waits for the document's end.
  void ProgressAgain();

  store::IPelvor_DBManager* FStore;
  TOldImportNewDocument FNewDocument;
  TOldImportSaveDocument FSaveDocument;
  store::TZestawy FZestawy;
  std::unique_ptr<core::TFastMemIniFile> FEDeklaracje;
  QStringList FErrors;
  int32_t FRaportLevel = 0;
  bool FBreak = false;
  struct TProgressArgs {
    int32_t DocumentsMax = 0;
    int32_t FormPosition = 0;
    int32_t FormsMax = 0;
    int32_t DocumentPosition = 0;
  } FLastProgress;
};

}  // namespace blankor::shell
