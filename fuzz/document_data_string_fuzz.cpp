// Document data strings handed in by a calling program: any text is either
// refused as damaged, leaving the document exactly as it was, or read; what
// the document then writes reads back into fresh documents to the same text.
#include "calc/doc/formul3_fields.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/date_field.h"
#include "calc/fields/text_field.h"
#include "docview/data/document_data.h"
#include "fuzz_support.h"
#include "shell/viewer/document_data_string.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

template <class Field>
void Add(calc::TFormul3Fields& doc, uint16_t number) {
  IntfPtr<Field> field(core::New<Field>(&doc));
  field->SetnrPola(number);
  doc.AddField(field.get());
}

struct TDocument {
  TDocument() : fields(core::New<calc::TFormul3Fields>()) {
    fields->SetDecimalSeparator(u',');
    fields->SetThousandSeparator(u' ');
    Add<calc::TKwotaField>(*fields, 1);
    Add<calc::TTekstField>(*fields, 2);
    Add<calc::TDataField>(*fields, 3);
    data = core::New<docview::TGorv5DaneDokumentu>(fields.get(), u""_s, nullptr);
  }

  QString Written() const { return shell::TDocumentDataString::Write(data.get()); }

  IntfPtr<calc::TFormul3Fields> fields;
  IntfPtr<docview::TGorv5DaneDokumentu> data;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  shell::TDataStringReadOptions options;
  options.OnlyDates = (input.Byte() & 7) == 0;
  if (input.Flag())
    options.ExcludeExtDataNames = input.Text().split(u',');
  const QString text = input.RestText();

  TDocument doc;
  doc.data->SetUserCaption(u"przed"_s);
  doc.data->SetDataEx(u"A"_s, u"1"_s);
  const QString before = doc.Written();
  const bool read = fuzz::CompletesOr<shell::EDamagedDataString>(
      [&] { shell::TDocumentDataString::Read(doc.data.get(), text, options); });
  if (!read) {
    Require(doc.Written() == before, "a refused string changes nothing", text);
    return 0;
  }
  // The field set settles its own texts in one more round (see the
  // document_data_text target); from there a written string reads back to
  // itself.
  TDocument first;
  shell::TDocumentDataString::Read(first.data.get(), doc.Written(), {});
  const QString written = first.Written();
  TDocument copy;
  shell::TDocumentDataString::Read(copy.data.get(), written, {});
  Require(copy.Written() == written, "a written string reads back to itself", written);
  return 0;
}
