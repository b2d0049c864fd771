/*
 * Reads the version record of an ELF file and answers questions about it, and packs dotted version
 * texts into comparable numbers. The two factory functions settle on a file name and create a
 * TVersionInfo, which loads the record at once and again whenever the name changes. TryPackVersion
 * is the common base: both the record's fixed versions and CompareVersions go through it. The
 * getters work on the state of the last read, with FValid and FHasTranslation deciding what they
 * may hand out.
 */
#include "core/version/version_info.h"

#include <array>
#include <dlfcn.h>
#include <link.h>

#include <QFileInfo>

#include "core/objects/interfaced_object.h"
#include "core/version/version_record.h"

namespace blankor::core {
namespace {

// Both tables run parallel to their enums: the index of an id is the enum's value, so an entry
// added or moved here needs the same change there. The last slot only stands for the unknown
// value. Language 1045 is at index 20, vlPolish; code page 1250 is at index 5, vcsEasternEuropean.
constexpr std::array<uint16_t, 46> kLanguageIds{
    1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040,
    1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056,
    1057, 2052, 2055, 2057, 2058, 2060, 2064, 2067, 2068, 2070, 2074, 3084, 4108, 0};
constexpr std::array<int32_t, 13> kCodePages{0,    932,  949,  950,  1200, 1250, 1251,
                                             1252, 1253, 1254, 1255, 1256, -1};

template <class Enum, std::size_t N, class Id>
Enum EnumOfId(const std::array<Id, N>& ids, int32_t id) {
  // The last slot is left out of the search, so an id equal to its filler is not matched but still
  // ends up as unknown below.
  for (std::size_t index = 0; index + 1 < N; ++index)
    if (ids[index] == id)
      return static_cast<Enum>(index);
  return static_cast<Enum>(N - 1);
}

TLongVersion LongVersionOf(const QString& text) {
  int64_t packed = 0;
  if (!TryPackVersion(text, packed))
    return {};
  return {static_cast<int32_t>(packed >> 32), static_cast<int32_t>(packed)};
}

class TVersionInfo : public Implements<TKemoLibInterfacedObject, IVersionInfo> {
 public:
  explicit TVersionInfo(const QString& fileName) : FFileName(fileName) { ReadVersionInfo(); }

  void ReadVersionInfo() override {
    // Cleared first, so that a failed read leaves the object invalid. FFixed and FTranslation then
    // still hold the values of the previous read, which is why access to them depends on FValid.
    FValid = false;
    FRecord.Clear();
    const QByteArray section = ReadVersionSectionOfFile(FFileName);
    if (section.isEmpty())
      return;
    FRecord.SetText(QString::fromUtf8(section));
    const TLongVersion file = LongVersionOf(FRecord.Values(QStringLiteral("FixedFileVersion")));
    const TLongVersion product =
        LongVersionOf(FRecord.Values(QStringLiteral("FixedProductVersion")));
    FFixed = TVSFixedFileInfo();
    FFixed.dwFileVersionMS = static_cast<uint32_t>(file.MS);
    FFixed.dwFileVersionLS = static_cast<uint32_t>(file.LS);
    FFixed.dwProductVersionMS = static_cast<uint32_t>(product.MS);
    FFixed.dwProductVersionLS = static_cast<uint32_t>(product.LS);
    bool ok = false;
    // A missing or malformed translation leaves the record valid, but GetVerValue then returns no
    // strings and the two version texts come from the fixed numbers.
    const uint32_t translation = FRecord.Values(QStringLiteral("Translation")).toUInt(&ok, 16);
    FHasTranslation = ok;
    FTranslation = {static_cast<uint16_t>(translation >> 16), static_cast<uint16_t>(translation)};
    FValid = true;
  }

  QString GetFileName() override { return FFileName; }
  void SetFileName(const QString& value) override {
    FFileName = value;
    ReadVersionInfo();
  }
  // The pointer leads into this object: it must not outlive it, and a new read changes what it
  // shows.
  const TLangAndCodePage* GetTranslation() override {
    return FValid && FHasTranslation ? &FTranslation : nullptr;
  }
  const TVSFixedFileInfo* GetFixedFileInfo() override { return FValid ? &FFixed : nullptr; }
  TLongVersion GetFileLongVersion() override {
    return {static_cast<int32_t>(FFixed.dwFileVersionMS),
            static_cast<int32_t>(FFixed.dwFileVersionLS)};
  }
  TLongVersion GetProductLongVersion() override {
    return {static_cast<int32_t>(FFixed.dwProductVersionMS),
            static_cast<int32_t>(FFixed.dwProductVersionLS)};
  }
  QString GetTranslationString() override {
    const TLangAndCodePage* translation = GetTranslation();
    if (translation == nullptr)
      return QString();
    // Padding to four digits keeps the two halves apart: 0x0415 and 0x04E2 give "041504E2".
    return QStringLiteral("%1%2")
        .arg(translation->wLanguage, 4, 16, QLatin1Char('0'))
        .arg(translation->wCodePage, 4, 16, QLatin1Char('0'))
        .toUpper();
  }
  QString GetComments() override { return GetVerValue(QStringLiteral("Comments")); }
  QString GetCompanyName() override { return GetVerValue(QStringLiteral("CompanyName")); }
  QString GetFileDescription() override { return GetVerValue(QStringLiteral("FileDescription")); }
  QString GetFileVersion() override {
    const QString text = GetVerValue(QStringLiteral("FileVersion"));
    return text.isEmpty() && FValid ? LongVersionToString(GetFileLongVersion()) : text;
  }
  int32_t GetVersionNum() override {
    return FValid ? static_cast<int32_t>(FFixed.dwFileVersionMS) : 0;
  }
  QString GetInternalName() override { return GetVerValue(QStringLiteral("InternalName")); }
  QString GetLegalCopyright() override { return GetVerValue(QStringLiteral("LegalCopyright")); }
  QString GetLegalTrademarks() override { return GetVerValue(QStringLiteral("LegalTrademarks")); }
  QString GetOriginalFilename() override { return GetVerValue(QStringLiteral("OriginalFilename")); }
  QString GetProductVersion() override {
    const QString text = GetVerValue(QStringLiteral("ProductVersion"));
    return text.isEmpty() && FValid ? LongVersionToString(GetProductLongVersion()) : text;
  }
  QString GetProductName() override { return GetVerValue(QStringLiteral("ProductName")); }
  QString GetSpecialBuild() override { return GetVerValue(QStringLiteral("SpecialBuild")); }
  QString GetPrivateBuild() override { return GetVerValue(QStringLiteral("PrivateBuild")); }
  TVersionLanguage GetVersionLanguage() override {
    const TLangAndCodePage* translation = GetTranslation();
    return translation == nullptr
               ? TVersionLanguage::vlUnknown
               : EnumOfId<TVersionLanguage>(kLanguageIds, translation->wLanguage);
  }
  TVersionCharSet GetVersionCharSet() override {
    const TLangAndCodePage* translation = GetTranslation();
    return translation == nullptr ? TVersionCharSet::vcsUnknown
                                  : EnumOfId<TVersionCharSet>(kCodePages, translation->wCodePage);
  }
  // Asks the file system at each call and does not depend on a valid record.
  platform::TDateTime GetVerFileDate() override {
    const QFileInfo file(FFileName);
    return file.exists() ? platform::DateTimeToDateTime(file.lastModified()) : 0;
  }
  bool GetValid() override { return FValid; }
  // The record holds the strings of its one translation.
  QString GetVerValue(const QString& verName) override {
    // The fixed versions and the translation share the record with the strings but have getters of
    // their own, so they are not given out as strings.
    if (!FValid || !FHasTranslation || verName.startsWith(QLatin1StringView("Fixed")) ||
        verName.compare(QLatin1StringView("Translation"), Qt::CaseInsensitive) == 0)
      return QString();
    return FRecord.Values(verName);
  }

 private:
  QString FFileName;
  bool FValid = false;
  platform::TStringList FRecord;
  TVSFixedFileInfo FFixed;
  TLangAndCodePage FTranslation;
  bool FHasTranslation = false;
};

// An existing file without a record still yields an object; GetValid tells the difference.
IntfPtr<IVersionInfo> InfoOfExistingFile(const QString& fileName) {
  if (fileName.isEmpty() || !QFileInfo::exists(fileName))
    return nullptr;
  return IntfPtr<IVersionInfo>(New<TVersionInfo>(fileName));
}

// The module this code was linked into.
QString RunningModuleFileName() {
  // The address of this very function identifies the module. For the main program the loader may
  // report the name it was started by, which need not lead to a file from the current directory;
  // the link in /proc then gives the path.
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&RunningModuleFileName), &info) != 0 &&
      info.dli_fname != nullptr && QFileInfo::exists(QString::fromLocal8Bit(info.dli_fname)))
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

}  // namespace

IntfPtr<IVersionInfo> VersionInfoOfFile(const QString& fileName) {
  return InfoOfExistingFile(fileName.isEmpty() ? RunningModuleFileName() : fileName);
}

IntfPtr<IVersionInfo> VersionInfoOfModule(void* module) {
  link_map* map = nullptr;
  if (module == nullptr || dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
      map->l_name == nullptr)
    return nullptr;
  // Goes past VersionInfoOfFile on purpose: an empty link map name, as glibc has for the main
  // program, yields null here and not the running module.
  return InfoOfExistingFile(QString::fromLocal8Bit(map->l_name).left(1024));
}

// Shifts the parts in from the right, so that comparing the results compares part by part: "1.2"
// becomes 0x0001000200000000. Empty text counts as one empty part and fails. After a failure
// packed may hold the parts read so far, so use it only when the result is true.
bool TryPackVersion(QStringView text, int64_t& packed) {
  packed = 0;
  const QList<QStringView> parts = text.split(u'.');
  for (qsizetype index = 0; index < 4; ++index) {
    uint64_t part = 0;
    if (index < parts.size()) {
      bool ok = false;
      part = static_cast<uint64_t>(parts[index].toInt(&ok)) & 0xFFFF;
      if (!ok)
        return false;
    }
    // Shifted as unsigned, since a high first part would reach the sign bit.
    packed = static_cast<int64_t>((static_cast<uint64_t>(packed) << 16) | part);
  }
  return true;
}

// Compares by number, so "V_1.10" is higher than "1.9", which a text comparison would reverse. A
// caller must test for -2 before taking a negative result as lower.
int8_t CompareVersions(const QString& A, const QString& B) {
  const auto dropped = [](const QString& text) {
    return text.startsWith(QLatin1StringView("V_")) ? QStringView(text).mid(2) : QStringView(text);
  };
  int64_t a = 0;
  int64_t b = 0;
  if (!TryPackVersion(dropped(A), a) || !TryPackVersion(dropped(B), b))
    return -2;
  return a < b ? -1 : (a > b ? 1 : 0);
}

QString LongVersionToString(const TLongVersion& version) {
  const auto high = [](int32_t word) { return (static_cast<uint32_t>(word) >> 16) & 0xFFFF; };
  const auto low = [](int32_t word) { return static_cast<uint32_t>(word) & 0xFFFF; };
  return QStringLiteral("%1.%2.%3.%4")
      .arg(high(version.MS))
      .arg(low(version.MS))
      .arg(high(version.LS))
      .arg(low(version.LS));
}

}  // namespace blankor::core
