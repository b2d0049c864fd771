// The sending queue of e-declarations: the file "KOLEJKADOKUMENTOW.DTA" in
// the user-profile folder, an INI file of the send specifications of the
// queued documents, which the electronic-form sibling program sends. Its
// "EDEKLARACJE_" sections carry the documents' extra data "EDeklaracje",
// whose "States" and "IdRefs" the sender and the sibling program keep.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include <QString>
#include <QStringList>

namespace blankor::core {
class TFastMemIniFile;
}

namespace blankor::shell {

inline constexpr char16_t kSendQueueFileName[] = u"KOLEJKADOKUMENTOW.DTA";
// The sibling program that sends the queue.
inline constexpr char16_t kFerlinExe[] = u"Ferlin32.exe";

// What the send specification of one document is made of.
struct TSendSpecDocument {
  QString DataID;      // the document data's ID
  QString FormSymbol;  // its form definition's symbol
  QString CalcID;      // the calculation document's ID
  QString Alias;
  QString DigXName;  // the signature-resource name
  QString PackID;    // the signature package ID
  QString UserCaption;
  QString EDeklaracje;  // the extra data "EDeklaracje"
};

// How often a calculation-document ID and caption were written in one
// command.
using TSendNames = std::map<QString, int32_t>;

// Whether a state list (a comma text, split at commas only) ends the
// sending of its document: walking from the last entry, one that is 200,
// 400 or more (text that is no number counts as 0) or "TEST".
bool SendFinished(const QString& States);

class TSendQueue {
 public:
  // Opens the file; a file that does not exist is an empty queue.
  explicit TSendQueue(const QString& FileName);
  // Saves what changed.
  ~TSendQueue();
  TSendQueue(const TSendQueue&) = delete;
  TSendQueue& operator=(const TSendQueue&) = delete;

  QString FileName() const;
  // Writes the document's send specification; with Names the second and
  // later documents of one calculation ID and caption get the count after
  // the caption.
  void AddToSendSpec(const TSendSpecDocument& Document, TSendNames* Names);
  // The status of the queued document with that data ID; nothing when it
  // is not queued.
  void SetStatus(const QString& DataID, int32_t Status);
  // The IDs the queued documents are sent under: each "FORM_" section's
  // "ID", or the "ID" of its "FERLIN_FORM_" section when that one is set;
  // by section name.
  std::map<QString, QString> QueuedIDs();
  // Takes the "FORM_" section and the "FERLIN_FORM_" section of ID off.
  void Remove(const QString& FormSection, const QString& ID);
  // Drops the documents whose sending ended, then the "EDEKLARACJE_"
  // sections whose states say so.
  void CleanSendQueue();
  void Save();
  // The whole file as text (for the tests and the fuzz target).
  QString Text();

 private:
  QStringList SectionsStartingWith(const QString& Prefix);
  QString States(const QString& ID);
  std::unique_ptr<core::TFastMemIniFile> FIni;
};

}  // namespace blankor::shell
