// The drawing-project records a module's page drawing leaves behind, kept per
// page, and the process-wide lookup of them by form symbol and version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <QString>

#include <blankor/interface.h>

#include "core/objects/interfaced_object.h"

namespace blankor::modules {

enum class TProjectArrTypeId : uint8_t {
  pat_Kreski,
  pat_Obszary,
  pat_Rectangle,
  pat_Ramki,
  pat_Teksty,
  pat_OpisyPol,
  pat_Pola,
  pat_TypyPol,
  pat_Rysunki
};

// One drawing call. The addresses point into memory of the page's record
// list; a copy stays valid while that list keeps the record.
struct TRProjectArr {
  TProjectArrTypeId IdType = TProjectArrTypeId::pat_Kreski;
  void* InfoHdr = nullptr;
  const char16_t* FontName = nullptr;
  int32_t CharSet = 0;
  int32_t nrKoloru = 0;
  int32_t nrKoloruBrush = 0;
  int16_t StylBrush = 0;
};

// The records of one page in call order; owns their headers and font names.
class TProjectArr {
 public:
  // Copies the header and the font name (none when null); the caller fills
  // the remaining fields of the returned record.
  TRProjectArr& Add(TProjectArrTypeId IdType, std::span<const std::byte> header,
                    const char16_t* fontName = nullptr);
  qsizetype Count() const { return static_cast<qsizetype>(FItems.size()); }
  void Clear() { FItems.clear(); }
  // Raises EListError outside the list.
  const TRProjectArr& Items(qsizetype index) const;

 private:
  struct Entry {
    TRProjectArr record;
    std::vector<std::byte> header;
    std::u16string fontName;
  };
  std::vector<std::unique_ptr<Entry>> FItems;
};

class IProjectArrList : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual void Clear() = 0;
  virtual QString GetFormulSymbol() const = 0;
  virtual int32_t GetFormulVersion() const = 0;
  // The list of page `index` (page number - 1), made with the pages before
  // it when missing.
  virtual TProjectArr* GetProjectArr(int32_t index) = 0;
  virtual void SetFormulSymbol(const QString& value) = 0;
  virtual void SetFormulVersion(int32_t value) = 0;

 protected:
  ~IProjectArrList() = default;
};

class TProjectArrList : public core::Implements<core::TKemoLibInterfacedObject, IProjectArrList> {
 public:
  TProjectArrList(const QString& formulSymbol, int32_t formulVersion);

  void Clear() override;
  QString GetFormulSymbol() const override { return FFormulSymbol; }
  int32_t GetFormulVersion() const override { return FFormulVersion; }
  TProjectArr* GetProjectArr(int32_t index) override;
  void SetFormulSymbol(const QString& value) override { FFormulSymbol = value; }
  void SetFormulVersion(int32_t value) override { FFormulVersion = value; }

 protected:
  // Leaves the project-array cache.
  ~TProjectArrList() override;

 private:
  QString FFormulSymbol;
  int32_t FFormulVersion = 0;
  std::vector<std::unique_ptr<TProjectArr>> FLista;
};

// The project-array cache: every living list under its symbol and version,
// so that module objects of one form version share one set of records. The
// cache holds no reference; a list leaves it when it is destroyed.
TProjectArrList* FindProjectArrList(const QString& formulSymbol, int32_t formulVersion);
// Enters the list under its current symbol and version.
void AddProjectArrList(TProjectArrList* list);

}  // namespace blankor::modules
