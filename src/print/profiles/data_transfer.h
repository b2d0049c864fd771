// The print module's only road to stored data: the data-transfer event that
// the host answers from the user's profile, and the hexadecimal UTF-8 form
// in which texts travel through it.
#pragma once

#include <cstdint>
#include <functional>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/string_list.h"

class QObject;

namespace blankor::print {

enum class TDataTransferType : uint8_t {
  dtt_PrinterProfile = 0,
  dtt_FormulPrintSetup = 1,
  dtt_FormulFieldsCorrect = 2,
  dtt_WindowParam = 3,
};

enum class TDataTransferAction : uint8_t {
  // The handler sets Data to the stored text, empty when none.
  dta_Load = 0,
  dta_Save = 1,
  dta_Delete = 2,
};

using TDataTransferEvent =
    std::function<void(QObject* Sender, const QString& DataID, QByteArray& Data,
                       TDataTransferType DataType, TDataTransferAction Action)>;

// The transfers one sender makes; without an event every load yields
// nothing and every save or delete is skipped.
class TDataTransfer {
 public:
  TDataTransfer(const TDataTransferEvent& Event, QObject* Sender)
      : FEvent(Event), FSender(Sender) {}

  bool Assigned() const { return bool(FEvent); }
  QByteArray Load(const QString& DataID, TDataTransferType DataType) const;
  void Save(const QString& DataID, TDataTransferType DataType, QByteArray Data) const;
  void Delete(const QString& DataID, TDataTransferType DataType) const;
  // Keeps a damaged text apart, as the store keeps a damaged file: under
  // DataID with ".uszkodzony" (a number follows while that ID holds another
  // text), so that storing the item anew does not lose it. Answers the ID
  // it is kept under.
  QString SetAside(const QString& DataID, TDataTransferType DataType, const QByteArray& Data) const;

 private:
  const TDataTransferEvent& FEvent;
  QObject* FSender;
};

// Lines, each followed by CR LF, as upper-case hexadecimal digits of their
// UTF-8 bytes; reading takes either case.
QByteArray LinesToHexText(const platform::TStringList& Lines);
platform::TStringList HexTextToLines(QByteArrayView Text);
// Whether the text is whole: pairs of hexadecimal digits of UTF-8 bytes.
bool IsWholeHexText(QByteArrayView Text);

}  // namespace blankor::print
