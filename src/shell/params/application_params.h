// The program's machine-wide settings: where the data, application data,
// user profile, form modules and temporary files live, which driver and
// module libraries are used with their parameter strings, and a few
// switches. Nothing but defaults is kept in memory: every read goes to the
// configuration store, every write straight back to it. The store is
// BLANKOR32Params.ini beside the program or, without it, the registry key
// Software\Mervant\BLANKOR32Params of the current user.
//
// Values that take effect only at the next start are written as pending
// keys ending in "New"; the constructor makes them current.
//
// The driver parameter strings and the internet settings may hold logins:
// they are stored through user_secrets.h, never in the clear, and a text an
// earlier version stored in the clear is written back protected when read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/custom_ini_file.h"
#include "platform/string_list.h"
#include "shell/params/app_errors.h"

namespace blankor::shell {

class TParametryAplikacji {
 public:
  // `programFile` stands for the running executable (its folder holds the
  // configuration file); empty means the running one. With
  // `createDefaultIniFile` the destructor writes the effective values of
  // the main keys back.
  explicit TParametryAplikacji(bool createDefaultIniFile, const QString& programFile = {});
  ~TParametryAplikacji();
  TParametryAplikacji(const TParametryAplikacji&) = delete;
  TParametryAplikacji& operator=(const TParametryAplikacji&) = delete;

  // The folder of the program the configuration belongs to.
  QString ProgramDir() const;
  // Whether the store is the registry rather than a file.
  bool InRegistry() const { return FMervantIniFile != nullptr; }
  void Flush();
  // Writes now what the destructor writes, while a window can still show a
  // refusal, which is told; false then. The destructor tells a refusal of
  // its own write only when this one was not refused.
  bool WriteBackBeforeTheEnd();
  // Forgets the changes that no Flush has written, so that a save that was
  // refused does not reach the store later.
  void DiscardUnsavedChanges();

  // The folder used when none is set.
  const QString& KatalogDanychDefault() const { return FKatalogDanychDefault; }
  QString KatalogDanych();
  void SetKatalogDanych(const QString& Value);
  QString KatalogDanychDoZastosowania();
  void SetKatalogDanychDoZastosowania(const QString& Value);
  QString KatalogDanychAplikacji();
  void SetKatalogDanychAplikacji(const QString& Value);
  QString KatalogDanychAplikacjiDoZastosowania();
  void SetKatalogDanychAplikacjiDoZastosowania(const QString& Value);
  QString KatalogModulowFormularzy();
  void SetKatalogModulowFormularzy(const QString& Value);
  QString KatalogModulowFormularzyDoZastosowania();
  void SetKatalogModulowFormularzyDoZastosowania(const QString& Value);
  QString KatalogUserProfile();
  void SetKatalogUserProfile(const QString& Value);
  QString KatalogUserProfileDoZastosowania();
  void SetKatalogUserProfileDoZastosowania(const QString& Value);
  // A stored empty value means the system's temporary folder.
  QString KatalogTEMP();
  void SetKatalogTEMP(const QString& Value);
  // The last folder an application part used; an empty name stands for
  // the executable's own name.
  QString KatalogAplikacji(const QString& AppName);
  void SetKatalogAplikacji(const QString& AppName, const QString& Value);

  // The pending switches: -1 none pending, 0 False, 1 True; below 0 a
  // write removes the pending key.
  bool KatalogDanychAplikacjiInRegistry();
  void SetKatalogDanychAplikacjiInRegistry(bool Value);
  int32_t KatalogDanychAplikacjiInRegistryDoZastosowania();
  void SetKatalogDanychAplikacjiInRegistryDoZastosowania(int32_t Value);
  bool KatalogUserProfileInRegistry();
  void SetKatalogUserProfileInRegistry(bool Value);
  int32_t KatalogUserProfileInRegistryDoZastosowania();
  void SetKatalogUserProfileInRegistryDoZastosowania(int32_t Value);
  bool DictionaryInRegistry();
  void SetDictionaryInRegistry(bool Value);
  int32_t DictionaryInRegistryDoZastosowania();
  void SetDictionaryInRegistryDoZastosowania(int32_t Value);
  bool DictionaryInUserProfile();
  void SetDictionaryInUserProfile(bool Value);
  int32_t DictionaryInUserProfileDoZastosowania();
  void SetDictionaryInUserProfileDoZastosowania(int32_t Value);

  QString NazwaBazyDanych();
  void SetNazwaBazyDanych(const QString& Value);
  QString NazwaBazyDanychAplikacji();
  void SetNazwaBazyDanychAplikacji(const QString& Value);
  QString NazwaBazyUserProfile();
  void SetNazwaBazyUserProfile(const QString& Value);

  QString DBManagerModuleName();
  void SetDBManagerModuleName(const QString& Value);
  // "/" removes the pending name; any other text, the empty one included
  // (a return to the built-in store), is stored.
  QString DBManagerModuleNameDoZastosowania();
  void SetDBManagerModuleNameDoZastosowania(const QString& Value);
  // "TXT" for the built-in store; an older index key is taken over.
  QString DBManagerModuleDataBaseSymbol();
  void SetDBManagerModuleDataBaseSymbol(const QString& Value);
  QString DBManagerModuleDataBaseSymbolDoZastosowania();
  void SetDBManagerModuleDataBaseSymbolDoZastosowania(const QString& Value);
  QString KartManagerModuleName();
  void SetKartManagerModuleName(const QString& Value);
  QString KartManagerModuleSymbol();
  void SetKartManagerModuleSymbol(const QString& Value);
  QString FormManager();
  void SetFormManager(const QString& Value);
  QString PrintManager();
  void SetPrintManager(const QString& Value);
  QString HTMLViewer();
  void SetHTMLViewer(const QString& Value);
  // Paths/LastPath_ followed by the program's name: where that program was
  // last installed.
  QString LastPath(const QString& ProgramName);
  void SetLastPath(const QString& ProgramName, const QString& Value);
  QString EDeklaracjeManager();
  void SetEDeklaracjeManager(const QString& Value);
  QString AdreloManager();
  void SetAdreloManager(const QString& Value);

  // Whole sections as id=value lines, the values in the clear.
  QString ParametryBazDanych();
  void SetParametryBazDanych(const QString& Value);
  // The pending lines when there are any, else the current ones. An empty
  // text erases the pending section; a line with an empty value removes
  // its key.
  QString ParametryBazDanychDoZastosowania();
  void SetParametryBazDanychDoZastosowania(const QString& Value);
  QString ParametryKartotek();
  void SetParametryKartotek(const QString& Value);
  // One driver's parameters; older keys of the same driver are taken over.
  QString ParametryBazyDanych(const QString& ID);
  void SetParametryBazyDanych(const QString& ID, const QString& Value);
  QString ParametryBazyDanychDoZastosowania(const QString& ID);
  void SetParametryBazyDanychDoZastosowania(const QString& ID, const QString& Value);
  QString ParametryKartoteki(const QString& ID);
  void SetParametryKartoteki(const QString& ID, const QString& Value);

  bool ColorizeFields();
  void SetColorizeFields(bool Value);
  bool DataInMemory();
  void SetDataInMemory(bool Value);
  // The packed settings text of core/net/internet_settings.h.
  QByteArray InternetSettings();
  void SetInternetSettings(const QByteArray& Value);
  // The forms server's base address (HTTPS) and the maker's public key that
  // signs the modules it gives, 64 hexadecimal digits; neither has a
  // built-in value.
  QString FormsServerURL();
  void SetFormsServerURL(const QString& Value);
  QString FormsServerPublicKey();
  void SetFormsServerPublicKey(const QString& Value);

  QString ApplicationTitle() const { return FApplicationTitle; }
  void SetApplicationTitle(const QString& Value) { FApplicationTitle = Value; }
  QString ApplicationSymbol() const { return FApplicationSymbol; }
  // Also joins the symbols list.
  void SetApplicationSymbol(const QString& Value);
  // Comma text of the sorted symbols.
  QString ApplicationSymbols() const { return FAppSymbols.CommaText(); }
  void AddApplicationSymbols(const QStringList& Symbols);
  QString UniqueID() const { return FUniqueID; }
  void SetUniqueID(const QString& Value) { FUniqueID = Value; }
  // The text the documents print in place of the program's imprint; empty
  // for none. In memory only: the host that prints under its name sets it.
  QString FooterText() const { return FFooterText; }
  void SetFooterText(const QString& Value) { FFooterText = Value; }

  // The application-wide messages, in memory only.
  QString AddAppError(const QString& ID, TPelvor_ErrorRange ErrorRange, const QString& AText,
                      const QString& ATextExt, const QString& ALink) {
    return FAppErrors.AddAppError(ID, ErrorRange, AText, ATextExt, ALink);
  }
  void RemoveAppError(const QString& ID) { FAppErrors.RemoveAppError(ID); }
  int32_t ErrorCount() const { return FAppErrors.ErrorCount(); }
  IntfPtr<calc::IPelvor_Error> Errors(int32_t i) const { return FAppErrors.Errors(i); }

  static QString MakeIdParametryBazyDanych(const QString& DLLName, const QString& DBSymbol);
  static QString MakeIdParametryKartoteki(const QString& DLLName, const QString& KartSymbol);

  // The defaults, which the start-up sets right after the first call.
  QString FKatalogDanychDefault;
  QString FKatalogDanychAplikacjiDefault;
  QString FKatalogUserProfileDefault;
  QString FKatalogModulowFormularzyDefault;
  QString FKatalogTEMPDefault;
  QString FNazwaBazyDanychDefault;
  QString FNazwaBazyDanychAplikacjiDefault;
  QString FNazwaBazyUserProfileDefault;
  QString FDBManagerModuleNameDefault;
  QString FKartManagerModuleNameDefault;
  QString FFormManagerDefault;
  QString FPrintManagerDefault;
  QString FHTMLViewerDefault;
  QString FEDeklaracjeManagerDefault;
  QString FAdreloManagerDefault;
  bool FDictionaryInUserProfileDefault = false;
  bool FDictionaryInRegistryDefault = false;
  bool FKatalogDanychAplikacjiInRegistryDefault = false;
  bool FKatalogUserProfileInRegistryDefault = false;

 private:
  void OpenStore(const QString& programFile);
  void SetDefaults();
  void ApplyPendingValues();
  // The key names of a section, case-folded, as the start read them.
  using TStoredKeys = QHash<QString, QSet<QString>>;
  static bool Holds(const TStoredKeys& stored, const QString& section, const QString& ident);
  void StoreUnlessHeld(const TStoredKeys& stored, const QString& section, const QString& ident,
                       const QString& value);
  void DeleteIfHeld(const TStoredKeys& stored, const QString& section, const QString& ident);
  void ApplyPendingString(const TStoredKeys& stored, const QString& section, const QString& ident,
                          const QString& current);
  void ApplyPendingBool(const TStoredKeys& stored, const QString& ident, bool current);
  void ApplyPendingDataBaseSymbol(const TStoredKeys& stored);
  void ApplyPendingDriverParameters();
  void WriteBackMainKeys();
  // The main keys (with `createDefaultIniFile`), then Flush.
  void WriteBack();
  void SealSecretsInTheClear();

  QString ReadString(const QString& section, const QString& ident, const QString& fallback);
  void WritePendingString(const QString& section, const QString& ident, const QString& Value);
  int32_t ReadPendingBool(const QString& ident);
  void WritePendingBool(const QString& ident, int32_t Value);
  // The secret values: stored protected, read in the clear, and a value
  // found in the clear written back protected.
  QString ReadSecret(const QString& section, const QString& ident);
  // False, with `error` in Polish and the stored value as it was, when the
  // secret cannot be kept protected.
  bool StoreSecret(const QString& section, const QString& ident, const QString& Value,
                   QString& error);
  // StoreSecret, telling the user when it fails.
  void WriteSecret(const QString& section, const QString& ident, const QString& Value);
  void TellSecretNotWritten(const QString& error) const;
  bool StoreInternetSettings(const QByteArray& Value, QString& error);
  void DeleteSecret(const QString& section, const QString& ident);
  // Removes the keyring entry the stored value refers to, if any.
  void ForgetUserSecretOf(const QString& section, const QString& ident);
  QString ReadSecretSection(const QString& section);
  // A damaged file may repeat a key or a section's header: only one line of
  // a key is ever read, and the others would come back at a later start or
  // stay in the clear. The section keeps one line a key, with the value
  // reads give.
  void DropRepeatedKeys(const QString& section);
  bool HeaderRepeated(const QString& section);
  void WriteSecretSection(const QString& section, const QString& lines);
  void EraseSecretSection(const QString& section);
  QString ReadDriverParameter(const QString& section, const QString& ID, bool database);

  bool FCreateDefaultIniFile;
  bool FWriteBackRefusalTold = false;
  QString FProgramFile;
  std::unique_ptr<platform::TCustomIniFile> FIniFile;
  std::unique_ptr<platform::TCustomIniFile> FMervantIniFile;
  QString FApplicationTitle;
  QString FApplicationSymbol;
  platform::TStringList FAppSymbols;
  QString FUniqueID;
  QString FFooterText;
  TAppErrors FAppErrors;
};

// The program's own defaults over the built-in ones, applied as each
// instance is made, before it writes its keys back.
void SetParameterDefaultsHook(std::function<void(TParametryAplikacji&)> hook);
// The one instance, made on first use with `createDefaultIniFile` set; null
// once the shut-down has freed it. An exit() before the shut-down leaves it
// unwritten.
TParametryAplikacji* GetParametryAplikacji();
// The shut-down: frees the instance, which writes its main keys back.
void FreeParametryAplikacji();

// The database kinds a driver library may offer, by index.
inline constexpr int kDataBaseKindCount = 4;
QString DataBaseKindSymbol(int index);
QString DataBaseKindCaption(int index);

}  // namespace blankor::shell
