// Loading the fifth-generation definition of a generated form of 6 pages and
// 500 fields (250 to 5000 for the growth) into the document model, against
// the simple XML parse of the same text: the object model should cost no
// more than the parse again.
#include <benchmark/benchmark.h>

#include <QString>

#include <blankor/intf_ptr.h>

#include "core/xml/simple_xml.h"
#include "docview/model/form_definition.h"
#include "docview/model/gorv5_xml_loader.h"
#include "platform/heap_policy.h"

namespace blankor::docview {
namespace {

constexpr int kPages = 6;

// Per field a caption, a frame and either comb cells or a field rectangle,
// as a module's converted pages carry them; per page its attributes, a
// figure drawn twice and a repeated line.
QString GeneratedDefinition(int fieldCount) {
  QString pages;
  QString fields;
  // One counter numbers pages, figures and field parts alike, so an ID is unique in the whole
  // definition and the references by ID are unambiguous.
  int id = 1;
  // Rounded up, so that six pages hold all the fields: 500 fields give 505 / 6 = 84 a page, and
  // the last page gets the remaining 80.
  const int perPage = (fieldCount + kPages - 1) / kPages;
  QString pageNumbers;
  for (int page = 0; page < kPages; ++page) {
    const int pageID = id++;
    // Pairs of page ID and page number, with a comma before each but the first. For 500 fields
    // they begin "1,1","257,2", as the first page uses up the IDs 1 to 256.
    pageNumbers += QStringLiteral("%1\"%2,%3\"").arg(page ? u"," : u"").arg(pageID).arg(page + 1);
    const int figureID = id++;
    pages +=
        QStringLiteral(
            "<PD ID=\"%1\"><M>50,50</M><FD ID=\"%2\"><PEN><W>10</W><C>0</C><S>SOLID</S></PEN>"
            "<RC ID=\"%3\"><R>0,0,1000,400</R></RC></FD>"
            "<LY><CP>Ramki</CP><S>FRAMES</S></LY><PEN><W>10</W><C>0</C><S>SOLID</S></PEN>"
            "<BRUSH><C>#FFFFFF</C><S>SOLID</S></BRUSH><FN><N>Arial CE</N><C>0</C><W>400</W></FN>"
            "<RR><R>100,100,20900,29600</R><RA>50,50</RA></RR>"
            "<DW><E>%2</E><RC>1000,28000,2000,28400</RC></DW>"
            "<DW><E>%2</E><RC>3000,28000,4000,28400</RC><AE>900</AE></DW>"
            "<PL ID=\"%4\"><XY>100,1000,20900,1000</XY></PL>"
            "<RT><E>%4</E><XY>0,0,0,5000,0,10000</XY></RT>")
            .arg(pageID)
            .arg(figureID)
            .arg(id)
            .arg(id + 1);
    // The figure's rectangle and the repeated line took id and id + 1 in the text above. On the
    // first page these are 3 and 4, so its first caption gets 5.
    id += 2;
    // The second condition ends the last filled page at fieldCount. With very few fields the later
    // pages carry no fields: 7 fields are spread as 2, 2, 2, 1, 0, 0.
    for (int n = 0; n < perPage && page * perPage + n < fieldCount; ++n) {
      const int field = page * perPage + n + 1;
      // Rows are 330 apart and their frames 320 high, so they do not overlap: the first spans 1200
      // to 1520 and the next starts at 1530.
      const int y = 1200 + n * 330;
      const int labelID = id++;
      const int frameID = id++;
      // Used by whichever of the two shapes below is drawn, so the field's GID list has three IDs
      // in either case.
      const int valueID = id++;
      pages +=
          QStringLiteral(
              "<LL ID=\"%1\"><R>200,%2,6000,%3</R><TX>\"%4. Kwota pozycji – część %4\"</TX></LL>"
              "<RC ID=\"%5\"><R>6000,%2,20800,%6</R></RC>")
              .arg(labelID)
              .arg(y)
              .arg(y + 300)
              .arg(field)
              .arg(frameID)
              .arg(y + 320);
      // Fields 3, 6, 9 and so on get the comb and the others the rectangle: of 500 fields, 166 and
      // 334.
      if (field % 3 == 0)
        pages +=
            QStringLiteral(
                "<CL ID=\"%1\"><XY>400,300,6200,%2,6600,%2,7000,%2,7400,%2,7800,%2,8200,%2</XY>"
                "<AL>center</AL></CL>")
                .arg(valueID)
                .arg(y);
      else
        pages += QStringLiteral("<FRC ID=\"%1\"><R>14000,%2,20600,%3</R><FS>%4</FS></FRC>")
                     .arg(valueID)
                     .arg(y)
                     .arg(y + 300)
                     .arg(field);
      fields += QStringLiteral(
                    "<CF><S>%1</S><SV>%1</SV><CP>\"Pozycja %1\"</CP><DS>A</DS>"
                    "<GID>%2,%3,%4</GID><D>2</D><R>=0.01</R></CF>")
                    .arg(field)
                    .arg(labelID)
                    .arg(frameID)
                    .arg(valueID);
    }
    pages += u"</PD>";
  }
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UNICODE\"?><root><FDEF SYMBOL=\"GEN\" VERSION=\"1\">"
             "<DC>,</DC><TC>\" \"</TC><DTC>-</DTC><DTF>dd-MM-yyyy</DTF><C>Formularz</C>"
             "<GRAPHICS>") +
         pages +
         QStringLiteral(
             "</GRAPHICS><DATASECTIONS><DS ID=\"A\">Dane</DS></DATASECTIONS><FIELDSDEF>") +
         fields + QStringLiteral("</FIELDSDEF><DP>\"") + pageNumbers +
         QStringLiteral("\"</DP></FDEF></root>");
}

// Both benchmarks take their parser from here, so the text is parsed with the same settings and
// the two times can be compared.
IntfPtr<core::IKemoLIBSimpleXMLParser> NewParser() {
  return core::New<core::TKemoLIBSimpleXMLParser>(QString(), true, false);
}

void BM_SimpleXMLParse(benchmark::State& state) {
  const QString text = GeneratedDefinition(static_cast<int>(state.range(0)));
  const IntfPtr<core::IKemoLIBSimpleXMLParser> parser = NewParser();
  for (auto _ : state) {
    parser->SetXML(text);
    benchmark::DoNotOptimize(parser->GetNode());
    // Inside the timed loop on purpose: BM_LoadDefinition also ends its iterations with an empty
    // text, so both times include this step and no iteration starts with the previous text set.
    parser->SetXML(QString());
  }
  // The text is held as UTF-16, two bytes to each unit that size() counts.
  state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
// 500 fields is the form of the goal; the others show how the cost grows.
BENCHMARK(BM_SimpleXMLParse)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

// The definition is a local of the loop body, so its destruction is timed too, after the parser
// has been given the empty text.
void BM_LoadDefinition(benchmark::State& state) {
  const int fields = static_cast<int>(state.range(0));
  const QString text = GeneratedDefinition(fields);
  const IntfPtr<core::IKemoLIBSimpleXMLParser> parser = NewParser();
  for (auto _ : state) {
    IntfPtr<IGorv5DefinicjaFormularza> definition = LoadDefinicjaFormularza(parser, text);
    // Comparing the count with the requested one catches a definition that loads only in part,
    // which would otherwise pass as a fast load.
    if (definition == nullptr || definition->GetDefinicjaPolDanych()->ElementyCount() != fields) {
      state.SkipWithError("the generated definition did not load");
      break;
    }
    parser->SetXML(QString());
  }
  state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
// The same sizes as for BM_SimpleXMLParse, so each load has a parse of the same text to be set
// against.
BENCHMARK(BM_LoadDefinition)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blankor::docview

// The heap keeps freed memory as the program's start-up tells it to.
int main(int argc, char** argv) {
  blankor::platform::KeepFreedHeapForReuse();
  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the arguments it knows; anything left, such as a misspelt option,
  // ends the program before a measurement runs with unintended settings.
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
