/*
 * Builds the context and taxpayer lists of the import from text lines and from an old data folder.
 * Both kinds pass through LoadFromStrings as "data area=caption" lines, so a taxpayer list differs
 * only in where its lines come from. The getters by index answer an empty or false value outside
 * the range and SetChecked does nothing there, so -1 for no choice may be passed in.
 */
#include "shell/old_import/old_import_lists.h"

#include <algorithm>

#include <QFileInfo>

#include "store/old_xjq_data.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

const QString kSingleTaxpayerFolder = u"DANE0001.OBS"_s;

bool HasSingleTaxpayerData(const QString& Folder) {
  const QString taxpayer = store::OldDataPath(Folder, kSingleTaxpayerFolder);
  return !taxpayer.isEmpty() && QFileInfo(store::OldDataPath(taxpayer, u"ROK2000"_s)).isDir();
}

}  // namespace

// The first "=" splits the line, so "DANE0001.OBS=A=B" gets the caption "A=B"; a line without one
// is all data area with an empty caption. Loading again drops the earlier check marks.
void TListaKontekstow::LoadFromStrings(const QStringList& Lines) {
  FItems.clear();
  for (const QString& line : Lines) {
    const qsizetype separator = line.indexOf(u'=');
    FItems.push_back(separator < 0 ? TItem{line, QString()}
                                   : TItem{line.left(separator), line.mid(separator + 1)});
  }
}

QString TListaKontekstow::GetDataArea(int32_t Index) const {
  return Index >= 0 && Index < Count() ? FItems[static_cast<std::size_t>(Index)].dataArea
                                       : QString();
}

QString TListaKontekstow::GetCaption(int32_t Index) const {
  return Index >= 0 && Index < Count() ? FItems[static_cast<std::size_t>(Index)].caption
                                       : QString();
}

bool TListaKontekstow::GetChecked(int32_t Index) const {
  return Index >= 0 && Index < Count() && FItems[static_cast<std::size_t>(Index)].checked;
}

void TListaKontekstow::SetChecked(int32_t Index, bool Value) {
  if (Index >= 0 && Index < Count())
    FItems[static_cast<std::size_t>(Index)].checked = Value;
}

int32_t TListaKontekstow::CheckedCount() const {
  return static_cast<int32_t>(
      std::count_if(FItems.begin(), FItems.end(), [](const TItem& item) { return item.checked; }));
}

int32_t TListaKontekstow::FindByDataArea(const QString& DataArea) const {
  const auto found = std::find_if(FItems.begin(), FItems.end(), [&](const TItem& item) {
    return item.dataArea.compare(DataArea, Qt::CaseInsensitive) == 0;
  });
  return found != FItems.end() ? static_cast<int32_t>(found - FItems.begin()) : -1;
}

int32_t TListaKontekstow::GetPodatnikIndex(const QString& DataArea) {
  const qsizetype at = DataArea.indexOf(u"DANE"_s, 0, Qt::CaseInsensitive);
  if (at < 0)
    return -1;
  bool ok = false;
  // "DANE0012.OBS" yields "0012" and so 12; a letter among the four characters or a negative
  // number ends in -1.
  const int32_t number = DataArea.mid(at + 4, 4).toInt(&ok);
  return ok && number >= 0 ? number : -1;
}

void TListaPodatnikwTarnex::LoadFromFolder(const QString& Folder) {
  QStringList lines;
  if (const QString list = store::OldDataPath(Folder, u"sPodat.ini"_s); !list.isEmpty()) {
    platform::TStringList names;
    store::OpenOldIniFile(list)->ReadSectionValues(u"nazwy"_s, names);
    for (qsizetype i = 0; i < names.Count(); ++i)
      if (store::OldNameStaysInFolder(names.Names(i)))
        lines.append(names.Names(i) + u'=' + names.ValueFromIndex(i));
  }
  // An sPodat.ini without a usable name counts like a missing one, so the fixed folder can still
  // stand in. The flag is set anew on each load.
  FSingleTaxpayerOnly = lines.isEmpty() && HasSingleTaxpayerData(Folder);
  if (FSingleTaxpayerOnly)
    lines = {kSingleTaxpayerFolder + u"=dane - Blankor Ex"_s};
  LoadFromStrings(lines);
}

// The presence of sPodat.ini is enough here; its names are not read until LoadFromFolder.
bool IsOldDataFolder(const QString& Folder) {
  return !store::OldDataPath(Folder, u"sPodat.ini"_s).isEmpty() || HasSingleTaxpayerData(Folder);
}

}  // namespace blankor::shell
