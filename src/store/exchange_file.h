// The data-form exchange file "*.ImportDoBLANKOR" that the electronic-form
// program writes: an XML list of forms, each with its fields and its child
// forms, and beside it a short INI summary. Read and written through
// libxml2; reading never touches the network, expands no entities of a
// document type and loads no DTD, and a file above kMaxExchangeFileSize
// is refused.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/date_time.h"

namespace blankor::store {

inline constexpr qint64 kMaxExchangeFileSize = 64LL * 1024 * 1024;

struct TDukFormParam {
  int32_t ToSend = 0;
  int32_t edit = 1;
  int32_t calc = 1;
};

class TDataFormRW {
 public:
  enum class TValueType { vt_Text, vt_Int, vt_Float, vt_Currency, vt_Date, vt_Bool, vt_Bits };

  struct TDataFieldRW {
    QString nrP;
    TValueType ValueType = TValueType::vt_Text;
    QString AsText;
  };

  TDataFormRW(const QString& AID, platform::TDateTime ACreationDate);

  QString FormSymbol, ID, TxID, PackID, DigX, Alias, UserCaption;
  platform::TDateTime CreationDate = 0;
  bool IsChildForm = false;
  TDukFormParam DukFormParam;

  TDataFieldRW& AddField(const QString& NrPola, const QString& Value, TValueType ValueType);
  int32_t DataFieldCount() const { return static_cast<int32_t>(FFields.size()); }
  // Null outside the range.
  const TDataFieldRW* GetDataField(int32_t Index) const;
  // Empty and FieldType unchanged when no field has that symbol.
  QString GetDataFieldValueBySymbol(const QString& FieldSymbol, TValueType& FieldType) const;

  int32_t ChildFormCount() const { return static_cast<int32_t>(FChildForms.size()); }
  TDataFormRW* GetChildForms(int32_t Index) const;
  // A child of this form; an empty ID becomes a new GUID, a date of 0 now.
  TDataFormRW& NewChildForm(const QString& AID, platform::TDateTime ACreationDate);
  void DeleteChildForm(const TDataFormRW* FormRW);

 private:
  std::vector<TDataFieldRW> FFields;
  std::vector<std::unique_ptr<TDataFormRW>> FChildForms;
};

// The name of a value type ("vt_Text" ... "vt_Bits").
QString ValueTypeName(TDataFormRW::TValueType Type);
// Matched without case, then with "vt" before it and blanks as "_"; false
// when it still matches no name.
bool ValueTypeFromName(const QString& Name, TDataFormRW::TValueType& Type);
// "dd-MM-yyyy hh:mm:ss" both ways; text that does not read gives 0.
QString ExchangeDateText(platform::TDateTime Value);
platform::TDateTime ExchangeDateFromText(const QString& Text);

// The top-level forms of an exchange file read one at a time, so that only
// the form under way is held; libxml2's messages are this read's own. A
// file that turns out unreadable part way gives no more forms and a Polish
// LastError; its forms given before must then be dropped by the caller.
class TExchangeFileReader {
 public:
  explicit TExchangeFileReader(const QString& FilePath);
  // UTF-8 text in memory; Name for the messages.
  TExchangeFileReader(const QByteArray& Xml, const QString& Name);
  ~TExchangeFileReader();
  TExchangeFileReader(const TExchangeFileReader&) = delete;
  TExchangeFileReader& operator=(const TExchangeFileReader&) = delete;

  // Null at the end of the file or when it cannot be read (LastError).
  std::unique_ptr<TDataFormRW> Next(const TDukFormParam& Params = {});
  // The file's moment, known from the first Next on.
  platform::TDateTime CreationDate() const;
  const QString& LastError() const;
  const QStringList& Messages() const;

 private:
  struct TState;
  std::unique_ptr<TState> F;
};

class TDataFormReadWrite {
 public:
  TDataFormReadWrite();

  // The number of top-level forms read; 0 for a file that cannot be read,
  // with the reason in LastError.
  int32_t LoadFromFile(const QString& FilePath);
  // The XML and, with MakeShortDtaFile, the summary beside it; false when
  // the folder is missing or a file could not be written whole.
  bool SaveToFile(const QString& FilePath);
  // The file's XML as UTF-8; also saved to OutFileName when it is set.
  QByteArray AsXML();
  // Reads forms from UTF-8 XML; false (no forms, LastError set) when it
  // cannot be read.
  bool SetAsXML(const QByteArray& Xml);
  // A Polish message for the user; empty after a good read.
  const QString& LastError() const { return FLastError; }
  // libxml2's messages of the last read, one an entry.
  const QStringList& Messages() const { return FMessages; }

  TDataFormRW& NewForm(const QString& AID, platform::TDateTime ACreationDate);
  void Delete(const TDataFormRW* FormRW);
  void Clear();
  int32_t FormCount() const { return static_cast<int32_t>(FForms.size()); }
  TDataFormRW* GetForms(int32_t Index) const;

  platform::TDateTime CreationDate() const { return FCreationDate; }
  const QStringList& FerlinDef() const { return FFerlinDef; }
  QString OutFileName;
  bool MakeShortDtaFile = true;
  bool WellFormated = true;
  TDukFormParam DukFormParam;
  // The summary's name beside OutFileName; empty without one.
  QString OutDtaFileName() const;

 private:
  void ReadAll(TExchangeFileReader& Reader);
  QByteArray BuildXML();

  platform::TDateTime FCreationDate = 0;
  std::vector<std::unique_ptr<TDataFormRW>> FForms;
  QStringList FFerlinDef;
  QString FLastError;
  QStringList FMessages;
};

// The summary file's name for an exchange file: its extension ".dta".
QString SummaryFileName(const QString& XmlFileName);

}  // namespace blankor::store
