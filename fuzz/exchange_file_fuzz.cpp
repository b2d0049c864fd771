// Exchange files of the electronic-form program as users receive them:
// whatever the text holds (entities, references to outside files, damage
// part way) is refused with a message or read, and what was
// read is written again so that it reads back to the same forms, each
// dated within the calendar.
#include "fuzz_support.h"
#include "platform/exceptions.h"
#include "store/exchange_file.h"

using namespace blankor;
using fuzz::Require;

namespace {

using store::TDataFormRW;

// The forms as the writer keeps them: fields with a value only.
QStringList Outline(const TDataFormRW& form, const QString& indent = {}) {
  QStringList lines{indent + form.ID + u'|' + form.FormSymbol + u'|' + form.TxID + u'|' +
                    form.Alias + u'|' + form.UserCaption};
  for (int32_t i = 0; i < form.DataFieldCount(); ++i)
    if (const auto* field = form.GetDataField(i); !field->AsText.isEmpty())
      lines << indent + field->nrP + u'=' + store::ValueTypeName(field->ValueType) + u':' +
                   field->AsText;
  for (int32_t i = 0; i < form.ChildFormCount(); ++i)
    lines << Outline(*form.GetChildForms(i), indent + u' ');
  return lines;
}

// Every form's date is one the calendar can write.
void RequireDates(const TDataFormRW& form) {
  Require(fuzz::CompletesOr<platform::EConvertError>(
              [&] { store::ExchangeDateText(form.CreationDate); }) &&
              form.CreationDate > 0,
          "a form's date is within the calendar", QString::number(form.CreationDate));
  for (int32_t i = 0; i < form.ChildFormCount(); ++i)
    RequireDates(*form.GetChildForms(i));
}

QStringList Outline(const store::TDataFormReadWrite& file) {
  QStringList lines;
  for (int32_t i = 0; i < file.FormCount(); ++i)
    lines << Outline(*file.GetForms(i));
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartQt();
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  store::TDataFormReadWrite file;
  if (!file.SetAsXML(input)) {
    Require(file.FormCount() == 0, "a refused text gives no forms");
    Require(!file.LastError().isEmpty(), "a refused text is named in a message");
    return 0;
  }
  for (int32_t i = 0; i < file.FormCount(); ++i)
    RequireDates(*file.GetForms(i));
  store::TDataFormReadWrite again;
  Require(again.SetAsXML(file.AsXML()), "the written text reads again", again.LastError());
  Require(Outline(again) == Outline(file), "the forms read back as they were written",
          Outline(file).join(u'\n'));
  return 0;
}
