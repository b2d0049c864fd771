/*
 * Walks an object's parameters by index and turns the non-null ones into XML elements.
 */
#include "formdef/engine/param_writer.h"

#include "platform/string_list.h"

namespace blankor::formdef {

void WriteParams(QXmlStreamWriter& AWriter, const TGorv2Basic& AObject) {
  QString symbol;
  TVariants values;
  bool isNull = false;
  for (int32_t index = 1; AObject.GetParamValues(index, symbol, values, isNull); ++index) {
    if (isNull)
      continue;
    platform::TStringList texts;
    for (const QVariant& value : values) {
      const QString text = value.toString();
      // Applies only until a text is kept: a blank, "a" and a blank give two texts, "a" and the
      // blank.
      if (texts.Count() == 0 && text.trimmed().isEmpty())
        continue;
      texts.Add(text);
    }
    AWriter.writeTextElement(symbol.toUpper(), texts.CommaText());
  }
}

}  // namespace blankor::formdef
