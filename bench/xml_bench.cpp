// The simple XML document against a bare libxml2 parse of the same text:
// form definitions are large, attribute-dense texts, and the layer over the
// parser should cost little beyond the parse itself.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <QString>

#include <blankor/intf_ptr.h>

#include "core/xml/simple_xml.h"

namespace blankor::core {
namespace {

constexpr qsizetype kTextSize = 1024 * 1024;
constexpr int kRawOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_IGNORE_ENC;

// About 1 MB of fields with many attributes each, Polish texts among them.
QString FormDefinition(const QString& declaration, int variant) {
  QString text = declaration + QStringLiteral("<root><FDEF SYMBOL=\"PIT-%1\">").arg(variant);
  for (int i = 0; text.size() < kTextSize; ++i) {
    text += QStringLiteral(
                "<FIELD ID=\"%1\" SYMBOL=\"P_%1\" X=\"%2\" Y=\"%3\" W=\"1200\" H=\"450\" "
                "FONT=\"Arial\" SIZE=\"9\" ALIGN=\"L\" FMT=\"#0.00\" PAGE=\"%4\" "
                "OPIS=\"Kwota należnego podatku – pozycja %1, gęś\"/>")
                .arg(i)
                .arg(i * 37 % 21000)
                .arg(i * 53 % 29700)
                .arg(i / 120 + 1);
  }
  return text + QStringLiteral("</FDEF></root>");
}

void BM_RawXmlReadMemory(benchmark::State& state) {
  const QByteArray text = FormDefinition(QString(), 0).toUtf8();
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(text.constData(), static_cast<int>(text.size()), nullptr, nullptr,
                                  kRawOptions);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_RawXmlReadMemory)->Unit(benchmark::kMillisecond);

// A new parser for every text, as a caller with a parser of its own does.
void BM_SimpleXMLParser(benchmark::State& state) {
  const QString text = FormDefinition(QString(), 0);
  for (auto _ : state) {
    const IntfPtr<IKemoLIBSimpleXMLParser> parser = New<TKemoLIBSimpleXMLParser>(text, true, true);
    benchmark::DoNotOptimize(parser->GetNode().get());
  }
  state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}
BENCHMARK(BM_SimpleXMLParser)->Unit(benchmark::kMillisecond);

// One parser loading different texts in turn, as the shared parser does;
// with a declaration, the check for an unchanged text writes the old one.
void BM_SimpleXMLParserReload(benchmark::State& state) {
  const QString declaration = state.range(0) != 0
                                  ? QStringLiteral("<?xml version=\"1.0\" encoding=\"UNICODE\"?>\n")
                                  : QString();
  const QString texts[] = {FormDefinition(declaration, 1), FormDefinition(declaration, 2)};
  const IntfPtr<IKemoLIBSimpleXMLParser> parser =
      New<TKemoLIBSimpleXMLParser>(QString(), true, true);
  int next = 0;
  for (auto _ : state) {
    parser->SetXML(texts[next]);
    next = 1 - next;
    benchmark::DoNotOptimize(parser->GetNode().get());
  }
  state.SetBytesProcessed(state.iterations() * texts[0].toUtf8().size());
}
BENCHMARK(BM_SimpleXMLParserReload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blankor::core

BENCHMARK_MAIN();
