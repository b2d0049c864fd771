// Opening a filled form must stay linear in its fields and paint a page in
// under 20 ms: a six-page definition with its document's data loaded through
// the document manager, and its pages rendered by the page painter into a
// screen image at 100 per cent. The fields, spread evenly over the pages,
// are comb cells, two-line memos, amounts aligned on their decimal
// separator and fitted labels, each with its caption and frame.
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <memory>

#include <QImage>
#include <QPainter>

#include "formdef/drawing/canvas.h"
#include "formdef/drawing/display_list.h"
#include "formdef/engine/form_definition_model.h"
#include "formdef/forms/definition_texts.h"
#include "formdef/forms/formuls.h"
#include "formdef/painter/page_painter.h"

namespace blankor::formdef {
namespace {

constexpr int kPages = 6;
constexpr int kColumns = 2;
constexpr int kCombCells = 10;
const QString kDocumentID = QStringLiteral("D1");

struct TFieldBox {
  int left, top, right, bottom;
};

// The caption on the left of the slot, the value's frame on the right.
struct TSlot {
  TFieldBox caption, value;
};

TSlot SlotOf(int indexOnPage, int fieldsPerPage) {
  const int rows = (fieldsPerPage + kColumns - 1) / kColumns;
  const int rowHeight = 27000 / rows;
  const int left = 1000 + (indexOnPage % kColumns) * 9800;
  const int top = 1500 + (indexOnPage / kColumns) * rowHeight;
  const int bottom = top + rowHeight * 9 / 10;
  return {{left, top, left + 3500, top + rowHeight * 4 / 10},
          {left + 3600, top, left + 9500, bottom}};
}

QString Rect(const TFieldBox& box) {
  return QStringLiteral("%1,%2,%3,%4").arg(box.left).arg(box.top).arg(box.right).arg(box.bottom);
}

QString CombCells(const TFieldBox& box) {
  const int width = (box.right - box.left) / kCombCells;
  QString xy = QStringLiteral("%1,%2").arg(width).arg(box.bottom - box.top);
  for (int i = 0; i < kCombCells; ++i)
    xy += QStringLiteral(",%1,%2").arg(box.left + i * width).arg(box.top);
  return xy;
}

// Element IDs above every field ID.
int ElementID(int field) {
  return 100000 + field;
}

QString ValueElement(int field, const TFieldBox& box) {
  const int id = ElementID(field);
  switch (field % 4) {
    case 0:
      return QStringLiteral("<CL ID=\"%1\"><XY>%2</XY></CL>").arg(id).arg(CombCells(box));
    case 1:
      return QStringLiteral("<ML ID=\"%1\"><R>%2</R><LC>2</LC><MGL>100</MGL></ML>")
          .arg(id)
          .arg(Rect(box));
    case 2:
      return QStringLiteral(
                 "<ML "
                 "ID=\"%1\"><R>%2</R><LC>1</LC><AL>Decimal</AL><MGR>500</MGR><DC>\",\"</DC></ML>")
          .arg(id)
          .arg(Rect(box));
    default:
      return QStringLiteral("<LL ID=\"%1\"><R>%2</R></LL>").arg(id).arg(Rect(box));
  }
}

QString FieldDefinition(int field) {
  const QString kind = field % 4 == 2 ? QStringLiteral("CF") : QStringLiteral("SF");
  const QString decimals = field % 4 == 2 ? QStringLiteral("<D>2</D>") : QString();
  return QStringLiteral("<%1 ID=\"%2\" S=\"P_%2\"><GID>%3</GID>%4</%1>")
      .arg(kind)
      .arg(field + 1)
      .arg(ElementID(field))
      .arg(decimals);
}

QString FieldValue(int field) {
  switch (field % 4) {
    case 0:
      return QStringLiteral("<S S=\"P_%1\"><V>%2</V></S>").arg(field + 1).arg(1234567890 - field);
    case 1:
      return QStringLiteral("<S S=\"P_%1\"><V>\"Uwagi do pola %1&#10;drugi wiersz uwag\"</V></S>")
          .arg(field + 1);
    case 2:
      return QStringLiteral("<C S=\"P_%1\"><V>\"%2,5\"</V></C>")
          .arg(field + 1)
          .arg(1000 + field * 37);
    default:
      return QStringLiteral("<S S=\"P_%1\"><V>\"Kowalska Anna %1\"</V></S>").arg(field + 1);
  }
}

// The form's definition text, as the print module registers it, and its
// document's text.
struct TFormTexts {
  QString definition, document;
};

TFormTexts FormTexts(int fields) {
  const int perPage = (fields + kPages - 1) / kPages;
  QString pages, definitions, values;
  for (int page = 0; page < kPages; ++page) {
    pages +=
        QStringLiteral(
            "<PAGEDEF ID=\"%1\"><RECT>0,0,21000,29700</RECT>"
            "<PEN ID=\"%2\"><WIDTH>15</WIDTH></PEN><BRUSH ID=\"%3\"><STYLE>Clear</STYLE></BRUSH>"
            "<FONT ID=\"%4\"><NAME>Arial</NAME></FONT>")
            .arg(page + 1)
            .arg(10 * page + 10)
            .arg(10 * page + 11)
            .arg(10 * page + 12);
    for (int field = page * perPage; field < std::min(fields, (page + 1) * perPage); ++field) {
      const TSlot slot = SlotOf(field - page * perPage, perPage);
      pages +=
          QStringLiteral("<LL><R>%1</R><TX>\"%2. Pole formularza\"</TX></LL><RC><R>%3</R></RC>")
              .arg(Rect(slot.caption))
              .arg(field + 1)
              .arg(Rect(slot.value)) +
          ValueElement(field, slot.value);
      definitions += FieldDefinition(field);
      values += FieldValue(field);
    }
    pages += QStringLiteral("</PAGEDEF>");
  }
  return {QStringLiteral("<root><FDEF SYMBOL=\"ZD-1\" VERSION=\"1\"><DC>\",\"</DC><TC>\" \"</TC>"
                         "<GRAPH>%1<FIELDSDEF>%2</FIELDSDEF></GRAPH></FDEF></root>")
              .arg(pages, definitions),
          QStringLiteral("<root><DOCDATA ID=\"%1\"><FDS>ZD-1</FDS><FDV>1</FDV>%2</DOCDATA></root>")
              .arg(kDocumentID, values)};
}

struct TModel {
  TModel() { StartFormDefinitionModel(); }
  ~TModel() { ShutDownFormDefinitionModel(); }
};

// The document's text, its form's definition registered with the print
// module's definition texts.
class TForm {
 public:
  explicit TForm(int fields) {
    const TFormTexts texts = FormTexts(fields);
    FDefinitions.RegisterText(texts.definition);
    FDocument.SetText(texts.document);
  }

  // The document with its definition, asked for as the viewer asks.
  std::unique_ptr<TGorv2Formuls> Open() {
    auto formuls = std::make_unique<TGorv2Formuls>();
    formuls->OnGetFormulDefinition = FDefinitions.Handler();
    if (!formuls->LoadFromStrings(FDocument) || formuls->FormulDefinitionCount() != 1 ||
        !formuls->ErrorsList().isEmpty())
      qFatal("the generated form did not load");
    return formuls;
  }

 private:
  TGorv2FormulDefinitionTexts FDefinitions;
  platform::TStringList FDocument;
};

// The pages of the loaded form on a screen image of A4 at 100 per cent.
class TScreenPages {
 public:
  explicit TScreenPages(TGorv2Formuls& formuls) : FImage(794, 1123, QImage::Format_RGB32) {
    FImage.setDotsPerMeterX(3780);
    FImage.setDotsPerMeterY(3780);
    TGorv2FormulDesign* design = formuls.FormulDefinition(0)->FormulDesign();
    for (int page = 1; page <= kPages; ++page) {
      FPainters[page - 1] = design->NewPagePainter(page, QString::number(page));
      FPainters[page - 1]->SetScale(ScaleXY(100, 100));
    }
  }

  // Records the page afresh and replays it.
  void Render(int page) {
    TGorv2PagePainter& painter = *FPainters[page];
    painter.Update();
    FImage.fill(Qt::white);
    QPainter qpainter(&FImage);
    TGorv2CustomCanvas canvas(&qpainter);
    painter.CreateMetaFile(canvas, {}, kDocumentID);
    painter.Paint(canvas, {});
  }

  qsizetype Records(int page) const { return FPainters[page]->MetaGraphic()->Count(); }

 private:
  QImage FImage;
  std::array<TGorv2PagePainter*, kPages> FPainters{};
};

void BM_LoadForm(benchmark::State& state) {
  TModel model;
  TForm form(int(state.range(0)));
  for (auto _ : state) {
    std::unique_ptr<TGorv2Formuls> formuls = form.Open();
    state.PauseTiming();
    formuls.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadForm)->Arg(100)->Arg(600)->Arg(2000)->Unit(benchmark::kMillisecond);

// The first time the six pages are shown: every text is laid out; items
// are pages.
void BM_FirstRenderOfSixPages(benchmark::State& state) {
  TModel model;
  TForm form(int(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TGorv2Formuls> formuls = form.Open();
    TScreenPages pages(*formuls);
    state.ResumeTiming();
    for (int page = 0; page < kPages; ++page)
      pages.Render(page);
    state.PauseTiming();
    formuls.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_FirstRenderOfSixPages)->Arg(100)->Arg(600)->Arg(2000)->Unit(benchmark::kMillisecond);

// Pages shown again: the layouts are kept, the page is recorded again.
void BM_RenderPage(benchmark::State& state) {
  TModel model;
  TForm form(int(state.range(0)));
  std::unique_ptr<TGorv2Formuls> formuls = form.Open();
  TScreenPages pages(*formuls);
  int page = 0;
  for (auto _ : state) {
    pages.Render(page);
    page = (page + 1) % kPages;
  }
  state.counters["records_page1"] = double(pages.Records(0));
}
BENCHMARK(BM_RenderPage)->Arg(100)->Arg(600)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace blankor::formdef
