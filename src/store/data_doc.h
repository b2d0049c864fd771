// One saved document as the store holds it: its form symbol and ID, the
// document data text, the viewer's number, date and font settings, notes,
// the user's name for it, links to parent and child documents, named extra
// data blocks, the messages hidden for it and its dates.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QStringList>

#include "core/objects/interfaced_object.h"
#include "store/pelvor_db_intf.h"

namespace blankor::store {

inline constexpr TAlphaColor kDefaultFontColor = 0xFF000080;

class TPelvor_DataDoc : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DataDoc> {
 public:
  TPelvor_DataDoc(QString AID, QString AFormulSymbol);

  // The document's own flag; the hidden-message set keeps its own.
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  // Its own flag or a changed hidden-message set.
  bool Changed() const;
  // Both flags cleared, as after a load or a save.
  void MarkUnchanged();
  void SetLastError(TDataDocError Value);

  // The data as a load found it: unpacked and checked when first read, so
  // that a load of many documents pays only for those it shows.
  struct TStoredData {
    std::optional<QString> packed;  // none: the data is set already
    QString dateCreateText;
    QString dateModifyText;
    QString checkValue;
    bool blocksDamaged = false;  // an extra data block did not unpack
  };
  void SetStoredData(TStoredData Value);
  // What a load left to read until the document is first used beyond its ID
  // and form symbol, as a load of ten thousand documents opens one of them;
  // the read leaves the document unchanged.
  using TRecordRead = std::function<void(TPelvor_DataDoc&)>;
  void SetRecordRead(TRecordRead Value);
  bool RecordUnread() const { return static_cast<bool>(FRecordRead); }
  // What the load's check found, whatever later saves make of LastError.
  TDataDocError LoadError();

  bool GetAlwaysNullVisibleInCurrencyResult() override { return Props().FAl0VisibleInCurrRes; }
  bool GetAlwaysNullVisibleInNumbersResult() override { return Props().FAl0VisibleInNumRes; }
  QString GetData() override;
  QString GetDateFormat() override { return Props().FDateFormat; }
  QChar GetDateSeparator() override { return Props().FDateSeparator; }
  QChar GetDecimalSeparator() override { return Props().FDecimalSeparator; }
  TAlphaColor GetFontColor() override { return Props().FFontColor; }
  QString GetFontName() override { return Props().FFontName; }
  TFontStyles GetFontStyles() override { return Props().FFontStyles; }
  QString GetFormulSymbol() override { return FFormulSymbol; }
  QString GetID() override { return FID; }
  QString GetNotes() override { return Props().FNotes; }
  QString GetParentDataDocsID() override;
  QString GetChildDataDocsID() override;
  bool GetTerminatesAmountWithoutDecimal() override { return Props().FTermAmountWithoutDec; }
  QChar GetThousandSeparator() override { return Props().FThousandSeparator; }
  bool GetUpperCaseOutputText() override { return Props().FUpperCaseOutputText; }
  bool GetUseThousandSeparator() override { return Props().FUseThousandSeparator; }
  IntfPtr<IPelvor_HiddenInfoIDs> HiddenInfoIDs() override;
  void SetAlwaysNullVisibleInCurrencyResult(bool Value) override;
  void SetAlwaysNullVisibleInNumbersResult(bool Value) override;
  void SetData(const QString& Value) override;
  void SetDateFormat(const QString& Value) override;
  void SetDateSeparator(QChar Value) override;
  void SetDecimalSeparator(QChar Value) override;
  void SetFontColor(TAlphaColor Value) override;
  void SetFontName(const QString& Value) override;
  void SetFontStyles(TFontStyles Value) override;
  void SetNotes(const QString& Value) override;
  void SetParentDataDocsID(const QString& Value) override;
  void SetChildDataDocsID(const QString& Value) override;
  void SetTerminatesAmountWithoutDecimal(bool Value) override;
  void SetThousandSeparator(QChar Value) override;
  void SetUpperCaseOutputText(bool Value) override;
  void SetUseThousandSeparator(bool Value) override;
  QString GetUserCaption() override { return Props().FUserCaption; }
  void SetUserCaption(const QString& Value) override;
  QString GetDataAreaID() override { return Props().FDataAreaID; }
  void SetDataAreaID(const QString& Value) override;
  QString GetAlias() override { return Props().FAlias; }
  void SetAlias(const QString& Value) override;
  QString GetDataEx(const QString& name) override;
  void SetDataEx(const QString& name, const QString& Value) override;
  QString GetDataExName(int32_t index) override;
  int32_t DataExCount() override { return static_cast<int32_t>(Props().FDataEx.size()); }
  QString GetChildDataDocID(int32_t index) override;
  int32_t ChildDataDocIDCount() override;
  QString GetParentDataDocID(int32_t index) override;
  int32_t ParentDataDocIDCount() override;
  TDataDocError LastError() override;
  TDateTime GetDateCreate() override { return Props().FDateCreate; }
  TDateTime GetDateModify() override { return Props().FDateModify; }
  void SetDateCreate(TDateTime Value) override;
  void SetDateModify(TDateTime Value) override;

 private:
  using TIDList = std::optional<QStringList>;
  using TDataExBlocks = std::vector<std::pair<QString, QString>>;
  struct TProperties;

  template <class T>
  void Change(T TProperties::*field, const T& value);
  void SetIDList(TIDList TProperties::*field, const QString& value);
  TDataExBlocks::iterator FindDataEx(const QString& name);
  TProperties& UnpackStoredData();
  void ReadRecord() {
    if (FRecordRead)
      ReadRecordNow();
  }
  void ReadRecordNow();
  // The properties a record gives, read first if the load left it; an
  // unread document of a load holds none, as most of ten thousand stay.
  struct TProperties {
    bool FAl0VisibleInCurrRes = false;
    bool FAl0VisibleInNumRes = false;
    QString FData;
    TDataExBlocks FDataEx;
    QString FAlias;
    QString FDateFormat;
    QChar FDateSeparator;
    QChar FDecimalSeparator;
    TAlphaColor FFontColor = kDefaultFontColor;
    QString FFontName = QStringLiteral("Arial");
    TFontStyles FFontStyles;
    QString FNotes;
    TIDList FParentDataDocsID;
    TIDList FChildDataDocsID;
    bool FTermAmountWithoutDec = false;
    QChar FThousandSeparator;
    bool FUpperCaseOutputText = false;
    bool FUseThousandSeparator = true;
    TDataDocError FLastError = TDataDocError::dderr_none;
    TDataDocError FLoadError = TDataDocError::dderr_none;
    std::optional<TStoredData> FStoredData;
    TDateTime FDateCreate = 0;
    TDateTime FDateModify = 0;
    QString FUserCaption;
    QString FDataAreaID;
  };
  TProperties& Props() {
    ReadRecord();
    if (!FProps)
      FProps = std::make_unique<TProperties>();
    return *FProps;
  }

  QString FFormulSymbol;
  QString FID;
  bool FModified = false;
  IntfPtr<IPelvor_HiddenInfoIDs> FHiddenInfoIDs;
  TRecordRead FRecordRead;
  std::unique_ptr<TProperties> FProps;
};

}  // namespace blankor::store
