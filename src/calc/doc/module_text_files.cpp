/*
 * Emulates numbered text files in memory for form modules. AssignFile gives a name its number,
 * Reset or Rewrite supplies the lines and puts the position at the start, and ReadLn, Writeln and
 * Eof work on them until CloseFile stores written lines in the document. Each of these operations
 * overwrites the shared result code, so it has to be read before the next call.
 */
#include "calc/doc/module_text_files.h"

#include <algorithm>

#include "calc/doc/formul3_fields.h"
#include "platform/string_list.h"

namespace blankor::calc {

namespace {

QStringList FromCommaText(const QString& text) {
  platform::TStringList lines;
  lines.SetCommaText(text);
  QStringList result;
  for (qsizetype i = 0; i < lines.Count(); ++i)
    result.append(lines.Strings(i));
  return result;
}

QString ToCommaText(const QStringList& lines) {
  platform::TStringList list;
  for (const QString& line : lines)
    list.Add(line);
  return list.CommaText();
}

}  // namespace

// The pointer leads into the vector and is good only until a record is added or erased.
TModuleTextFiles::TFileRec* TModuleTextFiles::Find(int32_t pl) {
  const auto file =
      std::find_if(FFiles.begin(), FFiles.end(), [&](const TFileRec& f) { return f.iFile == pl; });
  return file == FFiles.end() ? nullptr : &*file;
}

int32_t TModuleTextFiles::AssignFile(const QString& FileName) {
  FIoResult = kOk;
  const QString name = FileName.toUpper();
  int32_t highest = 0;
  for (const TFileRec& file : FFiles) {
    if (file.FileName == name)
      return file.iFile;
    highest = std::max(highest, file.iFile);
  }
  TFileRec& file = FFiles.emplace_back();
  // With 1 and 3 assigned a new name gets 4; once 3 is closed the next one gets 2, so a number is
  // not unique over time.
  file.iFile = highest + 1;
  file.FileName = name;
  return file.iFile;
}

void TModuleTextFiles::Reset(int32_t pl, TFormul3Fields* doc) {
  FIoResult = kOk;
  TFileRec* file = Find(pl);
  if (file == nullptr) {
    FIoResult = kNotAssigned;
    return;
  }
  // Without a document or a stream of that name, lines already held stay and are read again from
  // the top.
  if (doc != nullptr)
    if (const IntfPtr<IPelvor_DataStream> stream = doc->DataStreamBySymbol(file->FileName)) {
      if (!file->str)
        file->str = std::make_unique<QStringList>();
      *file->str = FromCommaText(stream->GetDataStream());
    }
  file->iStr = 0;
}

void TModuleTextFiles::Rewrite(int32_t pl) {
  FIoResult = kOk;
  TFileRec* file = Find(pl);
  if (file == nullptr) {
    FIoResult = kNotAssigned;
    return;
  }
  if (!file->str)
    file->str = std::make_unique<QStringList>();
  file->str->clear();
  file->iStr = 0;
  file->modified = true;
}

QString TModuleTextFiles::ReadLn(int32_t pl) {
  FIoResult = kOk;
  TFileRec* file = Find(pl);
  if (file == nullptr)
    FIoResult = kNotAssigned;
  else if (!file->str)
    FIoResult = kNoContents;
  else if (file->iStr >= file->str->size())
    FIoResult = kEndOfFile;
  else
    return file->str->at(file->iStr++);
  return QString();
}

void TModuleTextFiles::Writeln(int32_t pl, const QString& tx) {
  FIoResult = kOk;
  TFileRec* file = Find(pl);
  if (file == nullptr) {
    FIoResult = kNotAssigned;
    return;
  }
  if (file->str)
    file->str->append(tx);
  else
    FIoResult = kNoContents;
  file->modified = true;
}

bool TModuleTextFiles::Eof(int32_t pl) {
  FIoResult = kOk;
  TFileRec* file = Find(pl);
  if (file == nullptr) {
    FIoResult = kNotAssigned;
    // Ends a module's reading loop even for an unknown number.
    return true;
  }
  return !file->str || file->iStr >= file->str->size();
}

void TModuleTextFiles::CloseFile(int32_t pl, TFormul3Fields* doc, bool moduleDestroyed) {
  FIoResult = kOk;
  TFileRec* file = Find(pl);
  if (file == nullptr || !file->modified) {
    FIoResult = kNotAssigned;
    return;
  }
  if (file->str && !file->str->isEmpty() && doc != nullptr) {
    const IntfPtr<IPelvor_DataStream> stream =
        doc->AddDataStream(file->FileName, ToCommaText(*file->str));
    if (moduleDestroyed)
      doc->SaveDataStream(stream.get());
  }
  // Comes last because erasing invalidates the file pointer used above.
  std::erase_if(FFiles, [&](const TFileRec& f) { return f.iFile == pl; });
}

}  // namespace blankor::calc
