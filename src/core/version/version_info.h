// The version information of our deliverables read from their version
// record (version_record.h), and the ordering of dotted version texts.
#pragma once

#include <cstdint>

#include <QString>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "platform/date_time.h"
#include "platform/string_list.h"

namespace blankor::core {

// Major and minor in MS, release and build in LS, 16 bits each.
struct TLongVersion {
  int32_t MS = 0;
  int32_t LS = 0;
};

// The fixed numbers, laid out as the original's fixed file information.
struct TVSFixedFileInfo {
  uint32_t dwSignature = 0xFEEF04BD;
  uint32_t dwStrucVersion = 0x00010000;
  uint32_t dwFileVersionMS = 0;
  uint32_t dwFileVersionLS = 0;
  uint32_t dwProductVersionMS = 0;
  uint32_t dwProductVersionLS = 0;
  uint32_t dwFileFlagsMask = 0;
  uint32_t dwFileFlags = 0;
  uint32_t dwFileOS = 0;
  uint32_t dwFileType = 0;
  uint32_t dwFileSubtype = 0;
  uint32_t dwFileDateMS = 0;
  uint32_t dwFileDateLS = 0;
};

struct TLangAndCodePage {
  uint16_t wLanguage = 0;
  uint16_t wCodePage = 0;
};

enum class TVersionLanguage {
  vlArabic,
  vlBulgarian,
  vlCatalan,
  vlTraditionalChinese,
  vlCzech,
  vlDanish,
  vlGerman,
  vlGreek,
  vlUSEnglish,
  vlCastilianSpanish,
  vlFinnish,
  vlFrench,
  vlHebrew,
  vlHungarian,
  vlIcelandic,
  vlItalian,
  vlJapanese,
  vlKorean,
  vlDutch,
  vlNorwegianBokmel,
  vlPolish,
  vlBrazilianPortuguese,
  vlRhaetoRomanic,
  vlRomanian,
  vlRussian,
  vlCroatoSerbian,
  vlSlovak,
  vlAlbanian,
  vlSwedish,
  vlThai,
  vlTurkish,
  vlUrdu,
  vlBahasa,
  vlSimplifiedChinese,
  vlSwissGerman,
  vlUKEnglish,
  vlMexicanSpanish,
  vlBelgianFrench,
  vlSwissItalian,
  vlBelgianDutch,
  vlNorwegianNynorsk,
  vlPortuguese,
  vlSerboCroatian,
  vlCanadianFrench,
  vlSwissFrench,
  vlUnknown
};

enum class TVersionCharSet {
  vcsASCII,
  vcsJapan,
  vcsKorea,
  vcsTaiwan,
  vcsUnicode,
  vcsEasternEuropean,
  vcsCyrillic,
  vcsMultilingual,
  vcsGreek,
  vcsTurkish,
  vcsHebrew,
  vcsArabic,
  vcsUnknown
};

class IVersionInfo : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void ReadVersionInfo() = 0;
  virtual QString GetFileName() = 0;
  virtual void SetFileName(const QString& value) = 0;
  // Null without a valid record.
  virtual const TLangAndCodePage* GetTranslation() = 0;
  virtual const TVSFixedFileInfo* GetFixedFileInfo() = 0;
  // Callers test Valid first.
  virtual TLongVersion GetFileLongVersion() = 0;
  virtual TLongVersion GetProductLongVersion() = 0;
  // Language and code page in eight hexadecimal digits; empty without one.
  virtual QString GetTranslationString() = 0;
  virtual QString GetComments() = 0;
  virtual QString GetCompanyName() = 0;
  virtual QString GetFileDescription() = 0;
  // The fixed numbers when the record holds no such string.
  virtual QString GetFileVersion() = 0;
  virtual int32_t GetVersionNum() = 0;
  virtual QString GetInternalName() = 0;
  virtual QString GetLegalCopyright() = 0;
  virtual QString GetLegalTrademarks() = 0;
  virtual QString GetOriginalFilename() = 0;
  virtual QString GetProductVersion() = 0;
  virtual QString GetProductName() = 0;
  virtual QString GetSpecialBuild() = 0;
  virtual QString GetPrivateBuild() = 0;
  virtual TVersionLanguage GetVersionLanguage() = 0;
  virtual TVersionCharSet GetVersionCharSet() = 0;
  // The file's last change; 0 when it does not exist.
  virtual platform::TDateTime GetVerFileDate() = 0;
  virtual bool GetValid() = 0;
  virtual QString GetVerValue(const QString& verName) = 0;
};

// An empty name is the running module: the library whose code asks when it
// runs inside one, else the program. None for a file that does not exist.
IntfPtr<IVersionInfo> VersionInfoOfFile(const QString& fileName);
// A handle from dlopen; none when it names no file.
IntfPtr<IVersionInfo> VersionInfoOfModule(void* module);

// -1, 0 or 1 as A is lower, equal or higher than B; -2 when either cannot
// be read. A leading "V_" is dropped.
int8_t CompareVersions(const QString& A, const QString& B);
// Up to four parts of 16 bits, the first highest, missing ones 0; parts
// beyond the fourth are ignored. False when a part is no integer.
bool TryPackVersion(QStringView text, int64_t& packed);
QString LongVersionToString(const TLongVersion& version);

}  // namespace blankor::core
