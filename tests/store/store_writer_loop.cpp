#include "store_writer_loop.h"

#include <cstdlib>
#include <unistd.h>

#include "store/data_file.h"
#include "store_fixture.h"

namespace blankor::store::test {
namespace {

using namespace Qt::StringLiterals;

IntfPtr<TPelvor_DataFile> OpenFile(const IntfPtr<core::TINIDataBase>& db, const QString& form) {
  return IntfPtr<TPelvor_DataFile>(core::New<TPelvor_DataFile>(nullptr, form, QString(), db));
}

void Report(int fd, const QString& line) {
  const QByteArray bytes = (line + u'\n').toUtf8();
  if (::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) < 0)
    std::_Exit(3);
}

}  // namespace

void WriteDocuments(const QString& dir, const QString& prefix, int count, const QString& oneForm,
                    int reportFd) {
  const IntfPtr<core::TINIDataBase> db = OpenDataBase(dir);
  const bool single = !oneForm.isEmpty();
  const IntfPtr<TPelvor_DataFile> files[] = {OpenFile(db, single ? oneForm : u"PIT-37"_s),
                                             OpenFile(db, u"VAT-7"_s)};
  for (int i = 1; count == 0 || i <= count; ++i) {
    IPelvor_DataFile& file = *files[single ? 0 : i % 2];
    const QString id = prefix + u'_' + QString::number(i);
    IntfPtr<IPelvor_DataDoc> doc = file.NewDataDoc(id, file.GetID());
    doc->SetData(u"#DataVersion=1\r\nP1=V="_s + id);
    doc->SetUserCaption(u"Dokument "_s + id);
    const bool counts = !single && i % 2 == 0;
    if (counts) {
      IntfPtr<IPelvor_DataDoc> counter = file.DataDocByID(prefix + kCounterSuffix);
      if (!counter)
        counter = file.NewDataDoc(prefix + kCounterSuffix, file.GetID());
      counter->SetData(QString::number(i));
    }
    file.Post(false);
    Report(reportFd, id + u' ' + (counts ? QString::number(i) : u"-"_s));
  }
}

}  // namespace blankor::store::test
