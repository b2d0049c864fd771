/*
 * Carries stored texts through the host's event and converts lists of lines to and from the
 * hexadecimal form they are stored in. Load, Save and Delete differ in the action they pass with
 * the ID and type; SetAside is built on the first two.
 */
#include "print/profiles/data_transfer.h"

#include <cctype>

#include <QStringDecoder>

#include "core/ini/fast_mem_ini_file.h"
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

// Tries the bare name, then the name with 2, 3 and so on. Finding the same bytes ends the search
// without a save, so a text read again in its damaged state gets no second copy.
QString TDataTransfer::SetAside(const QString& DataID, TDataTransferType DataType,
                                const QByteArray& Data) const {
  const QString base = core::DamagedCopyName(DataID);
  QString aside = base;
  for (int n = 2;; ++n) {
    const QByteArray kept = Load(aside, DataType);
    if (kept == Data)
      return aside;
    if (kept.isEmpty())
      break;
    aside = base + QString::number(n);
  }
  Save(aside, DataType, Data);
  return aside;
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

bool IsWholeHexText(QByteArrayView Text) {
  if (Text.size() % 2 != 0)
    return false;
  // fromHex skips characters that are not digits, so they must be caught before decoding. An empty
  // text passes as whole.
  for (const char c : Text)
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      return false;
  QStringDecoder utf8(QStringDecoder::Utf8);
  [[maybe_unused]] const QString decoded = utf8(QByteArray::fromHex(Text.toByteArray()));
  return !utf8.hasError();
}

}  // namespace blankor::print
