// The auto-hint dictionary: words typed before into fields of one kind, one
// section per dictionary in "Slownik.dta". Which dictionaries exist, their
// captions and which field aliases use them come from the data streams
// "DictCaptions" and "DictAliases", the defaults overlaid by the data area's
// own.
#pragma once

#include <vector>

#include "core/ini/ini_database.h"
#include "core/objects/interfaced_object.h"
#include "store/live_objects.h"
#include "store/pelvor_db_intf.h"

namespace blankor::store {

// One line of the captions or aliases list: name=value, with ";1" at its
// end taken off into the flag.
struct TDictionaryDefinition {
  QString name;
  QString value;
  bool wordsSeparate = false;
};

class TPelvor_DictionaryFile
    : public core::Implements<core::TKemoLibInterfacedObject, IPelvor_DictionaryFile> {
 public:
  // The database must be given. Without data streams there are no
  // dictionaries by caption or alias.
  TPelvor_DictionaryFile(IPelvor_DataStreamFile* ADefaultStreams,
                         IPelvor_DataStreamFile* AAreaStreams, const QString& AUserID,
                         const QString& ADataAreaID, IntfPtr<core::IIniDataBase> AIniDB);

  // The database the table lives in.
  const IntfPtr<core::IIniDataBase>& IniDB() const { return FIniDB; }
  // Empty when the symbol has no caption.
  QString DictionaryCaptionBySymbol(const QString& ASymbol) const;

  // Of several symbols only those with "_" receive the words; a section is
  // kept sorted.
  void AddStrings(const QString& AAlias, const QString& Strings) override;
  // Only from the dictionaries the alias names.
  void DeleteStrings(const QString& AAlias, const QString& Strings) override;
  bool GetAutoSave() override { return FAutoSave; }
  QString GetDataAreaID() override { return FDataAreaID; }
  // The section of the alias's symbols taken as one name.
  QString GetStrings(const QString& AAlias, bool& WordsSeparate) override;
  bool Exists(const QString& AAlias) override;
  QString GetUserID() override { return FUserID; }
  void SetAutoSave(bool Value) override { FAutoSave = Value; }
  QString DictionarySymbolsByAlias(const QString& AAlias, bool& WordsSeparate) override;
  // Empty outside the captions.
  QString GetDictionarySymbol(int32_t index) override;
  int32_t DictionaryCount() override { return static_cast<int32_t>(FCaptions.size()); }

 protected:
  // Writes the tables to disk.
  ~TPelvor_DictionaryFile() override;

 private:
  void WriteToDisk();
  // The symbols the alias's words are kept under.
  QString WordSymbols(const QString& AAlias);

  IntfPtr<core::IIniDataBase> FIniDB;
  QString FUserID;
  QString FDataAreaID;
  bool FAutoSave = true;
  std::vector<TDictionaryDefinition> FCaptions;
  std::vector<TDictionaryDefinition> FAliases;
  TLiveEntry<TPelvor_DictionaryFile> FLive{this};
};

}  // namespace blankor::store
