#include "print/profiles/data_transfer.h"

#include "core/text/hex_text.h"

namespace blankor::print {

QByteArray TDataTransfer::Load(const QString& DataID, TDataTransferType DataType) const {
  QByteArray data;
  if (FEvent)
    FEvent(FSender, DataID, data, DataType, TDataTransferAction::dta_Load);
  return data;
}

void TDataTransfer::Save(const QString& DataID, TDataTransferType DataType, QByteArray Data) const {
  if (FEvent)
    FEvent(FSender, DataID, Data, DataType, TDataTransferAction::dta_Save);
}

void TDataTransfer::Delete(const QString& DataID, TDataTransferType DataType) const {
  QByteArray unused;
  if (FEvent)
    FEvent(FSender, DataID, unused, DataType, TDataTransferAction::dta_Delete);
}

QByteArray LinesToHexText(const platform::TStringList& Lines) {
  platform::TStringList crlf;
  crlf.AddStrings(Lines);
  crlf.SetLineBreak(QStringLiteral("\r\n"));
  return core::StrToUTF8Hex(crlf.Text());
}

platform::TStringList HexTextToLines(QByteArrayView Text) {
  platform::TStringList lines;
  lines.SetText(core::UTF8HexToStr(Text));
  return lines;
}

}  // namespace blankor::print
