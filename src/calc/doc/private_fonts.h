// Font files that form modules add for the program alone while their
// documents are open. One font object stands for a file in the whole
// program: documents that add the same file share it, and the font leaves
// the program's font database when the last of them lets it go.
#pragma once

#include <QString>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"

namespace blankor::calc {

// What a document holds of an added font: the holding alone keeps the font.
class IRDodanaCzcionka : public IInterface {
 public:
  static constexpr TGUID IID{};

 protected:
  ~IRDodanaCzcionka() = default;
};

class TRDodanaCzcionka : public core::Implements<core::TKemoLibInterfacedObject, IRDodanaCzcionka> {
 public:
  // The object already made for the file, else a new one when the file
  // exists; none for a missing file.
  static IntfPtr<TRDodanaCzcionka> ForFile(const QString& fileName);
  // The object of the file while one exists, without making one.
  static TRDodanaCzcionka* Find(const QString& fileName);
  // Registers the file with the font database; ForFile is the way in.
  explicit TRDodanaCzcionka(const QString& fileName);

  const QString& Nazwa() const { return FNazwa; }
  // The font database's number for the file; -1 when it refused the file.
  int FontId() const { return FFontId; }

 protected:
  ~TRDodanaCzcionka() override;

 private:
  QString FNazwa;
  int FFontId = -1;
};

}  // namespace blankor::calc
