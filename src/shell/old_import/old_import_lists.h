// The lists the import wizard chooses from: the card file's contexts and
// the taxpayers of an old data folder, each a data area (folder) with its
// caption and a check mark.
#pragma once

#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

namespace blankor::shell {

class TListaKontekstow {
 public:
  virtual ~TListaKontekstow() = default;

  // "data area=caption" lines, in their order.
  void LoadFromStrings(const QStringList& Lines);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  QString GetDataArea(int32_t Index) const;
  QString GetCaption(int32_t Index) const;
  bool GetChecked(int32_t Index) const;
  void SetChecked(int32_t Index, bool Value);
  int32_t CheckedCount() const;
  void Clear() { FItems.clear(); }
  // The first line of that data area, letter case ignored; -1 when none.
  int32_t FindByDataArea(const QString& DataArea) const;
  // The four characters after "DANE" read as a number; -1 without them.
  static int32_t GetPodatnikIndex(const QString& DataArea);

 private:
  struct TItem {
    QString dataArea;
    QString caption;
    bool checked = false;
  };
  std::vector<TItem> FItems;
};

class TListaPodatnikwTarnex : public TListaKontekstow {
 public:
  // Whether the folder holds the single-taxpayer program's data only.
  bool SingleTaxpayerOnly() const { return FSingleTaxpayerOnly; }
  // The taxpayers of the folder's sPodat.ini [nazwy]; a folder name that
  // could lead out of the folder is left out.
  void LoadFromFolder(const QString& Folder);

 private:
  bool FSingleTaxpayerOnly = false;
};

// A folder the wizard accepts: sPodat.ini or DANE0001.OBS/ROK2000 in it.
bool IsOldDataFolder(const QString& Folder);

}  // namespace blankor::shell
