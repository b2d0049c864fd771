// The text files a form module reads and writes line by line, kept in the
// document's data streams of the same (upper-cased) name as comma text.
// Failures are reported only through the result of the last operation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

namespace blankor::calc {

class TFormul3Fields;

class TModuleTextFiles {
 public:
  static constexpr int32_t kOk = 0;
  static constexpr int32_t kEndOfFile = 100;
  static constexpr int32_t kNotAssigned = 102;
  static constexpr int32_t kNoContents = 103;

  // The number of the file of that name, made for a new name.
  int32_t AssignFile(const QString& FileName);
  // Lines from the document's stream of the file's name, when it has one.
  void Reset(int32_t pl, TFormul3Fields* doc);
  void Rewrite(int32_t pl);
  QString ReadLn(int32_t pl);
  void Writeln(int32_t pl, const QString& tx);
  bool Eof(int32_t pl);
  // A written file goes into the document's stream (saved at once when the
  // module is going) and is no longer assigned.
  void CloseFile(int32_t pl, TFormul3Fields* doc, bool moduleDestroyed);
  int32_t IoResult() const { return FIoResult; }

 private:
  struct TFileRec {
    int32_t iFile = 0;
    QString FileName;
    std::unique_ptr<QStringList> str;
    qsizetype iStr = 0;
    bool modified = false;
  };
  TFileRec* Find(int32_t pl);

  std::vector<TFileRec> FFiles;
  int32_t FIoResult = kOk;
};

}  // namespace blankor::calc
