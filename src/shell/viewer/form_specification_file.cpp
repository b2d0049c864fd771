/*
 * Appends the form specifications of documents to the text file named on the command line.
 * SetProgramParams has to run first, because WriteFormSpecificationOnce takes the file name from
 * the stored parameters. It then appends the text and records the document's ID, and a recorded ID
 * is not written again until FreeWrittenSpecifications drops the record.
 */
#include "shell/viewer/form_specification_file.h"

#include <memory>

#include <QFile>
#include <QSaveFile>

#include "core/app/message_boxes.h"
#include "docview/data/document_data.h"
#include "platform/codepage.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "platform/string_list.h"
#include "platform/text_encoding.h"

namespace blankor::shell {
namespace {

using namespace Qt::StringLiterals;

constexpr QStringView kSwitch = u"/SPECOUT=";
constexpr QStringView kHeader = u"<?xml version=\"1.0\" encoding=\"WINDOWS-1250\"?>";

QStringList& Params() {
  static QStringList params;
  return params;
}

// Null until the first document is marked and again after FreeWrittenSpecifications, so readers
// test it before use.
std::unique_ptr<platform::TStringList>& WrittenSpecifications() {
  static std::unique_ptr<platform::TStringList> written;
  return written;
}

bool AlreadyWritten(const QString& id) {
  return WrittenSpecifications() && WrittenSpecifications()->IndexOf(id) >= 0;
}

// Marks the attachments at every depth too, as they count as written along with their parent.
void MarkWritten(calc::IPelvor_Doc* doc) {
  auto& written = WrittenSpecifications();
  if (!written) {
    written = std::make_unique<platform::TStringList>();
    written->SetSorted(true);
    written->SetDuplicates(platform::TDuplicates::dupIgnore);
  }
  written->Add(doc->GetID());
  for (int32_t i = 0; i < doc->ChildDocCount(); ++i)
    if (const IntfPtr<calc::IPelvor_Doc> child = doc->GetChildDoc(i))
      MarkWritten(child.get());
}

// The earlier lines, whatever encoding their mark names; raises rather
// than let the rewrite in Windows-1250 lose any of them.
QStringList ExistingLines(const QString& fileName) {
  QFile file(fileName);
  // Only a new file gets the header line; an existing one keeps the lines it has.
  if (!file.exists())
    return {kHeader.toString()};
  if (!file.open(QIODevice::ReadOnly))
    throw platform::Exception(u"Nie można odczytać pliku \""_s + fileName + u"\"."_s);
  const QByteArray bytes = file.readAll();
  const QString text = platform::DecodeText(bytes, platform::EncodingOfMark(bytes));
  if (platform::FromAnsi(platform::ToAnsi(text)) != text)
    throw platform::Exception(u"Pliku \""_s + fileName +
                              u"\" nie można zapisać w kodowaniu Windows-1250 bez utraty "
                              u"jego treści."_s);
  QStringList lines;
  platform::ForEachLine(text, [&lines](QStringView line, bool) { lines.append(line.toString()); });
  return lines;
}

}  // namespace

const QStringList& ProgramParams() {
  return Params();
}

void SetProgramParams(const QStringList& params) {
  Params() = params;
}

bool IsSpecOutSwitch(const QString& param) {
  // A parameter shorter than the switch is compared whole and does not match.
  return param.left(kSwitch.size()).toUpper() == kSwitch;
}

QString SpecOutFileName(const QStringList& params) {
  for (const QString& param : params)
    if (IsSpecOutSwitch(param))
      return param.mid(kSwitch.size());
  return {};
}

void AppendFormSpecification(const QString& fileName, const QString& specification) {
  QStringList lines = ExistingLines(fileName);
  lines.append(specification);
  // QSaveFile replaces the old file only on commit, which also fails after a failed write, so an
  // error leaves the earlier content in place.
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw platform::Exception(file.errorString());
  file.write(platform::ToAnsi(lines.join(u"\r\n"_s) + u"\r\n"_s));
  if (!file.commit())
    throw platform::Exception(file.errorString());
}

void WriteFormSpecificationOnce(docview::IGorv5DaneDokumentu* data) {
  if (AlreadyWritten(data->GetID()))
    return;
  const IntfPtr<calc::IPelvor_Doc> doc = data->GetPelvor_Doc();
  if (!doc || doc->ParentDocCount() > 0)
    return;
  const QString fileName = SpecOutFileName(ProgramParams());
  if (fileName.isEmpty())
    return;
  // TMojDokument's destructor calls this, and an exception leaving a destructor would end the
  // program.
  try {
    AppendFormSpecification(fileName, doc->GetSpecification());
    // Must follow the append: a document marked before a failure would never be tried again.
    MarkWritten(doc.get());
  } catch (const platform::Exception& error) {
    core::MessageBoxByIcon(u"Wystąpił błąd zapisu specyfikacji formularz-a/y:\n\n"_s +
                               error.Message() + u"\n\nZmodyfikuj parametr /SPECOUT=nazwa_pliku"_s,
                           platform::MB_ICONERROR);
  }
}

void FreeWrittenSpecifications() {
  WrittenSpecifications().reset();
}

}  // namespace blankor::shell
