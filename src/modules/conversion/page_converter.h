// The conversion of one page of a form module: the drawing records its page
// procedure left become graphic elements in five layers and the page's data
// fields, written as the page's part of the form-definition text. Fields,
// crosses, combs and frames are in page_converter_fields.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>

#include <blankor/druk_formularz.h>

#include "modules/conversion/page_text_cache.h"
#include "modules/conversion/screen_font_cache.h"
#include "modules/elements/data_fields.h"
#include "modules/elements/formul3_graph.h"
#include "modules/elements/graph_attributes.h"
#include "modules/elements/graph_containers.h"
#include "modules/project_arr_list.h"
#include "platform/string_list.h"

namespace blankor::modules {

class TFormul3DLL;
struct TProjectHdrPola;
// One entry of a text or field table, whichever the module's text kind.
struct TTextEntry;
struct TFieldEntry;

class TPageConverter {
 public:
  // Fills `page` with the text and data fields of the page drawn into
  // `records`; the module object is asked for colours, fonts, printed
  // numbers and symbols and takes the error texts.
  TPageConverter(TFormul3DLL& module, const TProjectArr& records, TConvertedPage& page);
  TPageConverter(const TPageConverter&) = delete;
  TPageConverter& operator=(const TPageConverter&) = delete;
  ~TPageConverter();

  void Convert();

 private:
  enum class TLayerKind { background, drawing, descriptions, data, figureHolder };
  struct TDrawnState {
    int32_t penColour, penWidth, penStyle, brushColour, brushStyle;
    bool operator==(const TDrawnState&) const = default;
  };

  // An object of this conversion with the given parameters.
  template <class T, class... Params>
  T* Make(Params&&... params) {
    T* made = FObjects.Add<T>(Mode());
    if constexpr (sizeof...(Params) > 0)
      made->SetParams({QVariant(std::forward<Params>(params))...});
    return made;
  }
  TMode Mode() const;
  TFormul3Layer* Layer(TLayerKind kind);
  int32_t RecordColour(int32_t number, int32_t defaultNumber, const QString& error);
  // A figure with an identifier whose first element is the figure holder.
  TFormul3Figure* NewFieldFigure();
  void WriteFigure(TFormul3Figure* figure);
  QString RecordText(const void* text) const;

  void ConvertRecord(const TRProjectArr& record, int pass);
  void ConvertAreas(const TRProjectArr& record);
  void ConvertRectangles(const TRProjectArr& record);
  void ConvertLines(const TRProjectArr& record);
  void ConvertTexts(const TRProjectArr& record);
  void AddTextLabel(const TTextEntry& entry, int16_t wys, int16_t kat, TFormul3Font* font,
                    TFormul3Layer* layer);
  void ConvertPictures(const TRProjectArr& record);
  bool AddResourceFigure(const QString& file, TFormul3Figure*& figure);
  bool AddMetafileFigure(const QString& file, const tRekRysunku& picture, TFormul3Figure*& figure);

  // Fields, crosses, combs and frames.
  void ConvertFieldTypes(const TRProjectArr& record);
  void ConvertFields(const TRProjectArr& record, int pass);
  void ConvertField(const TFieldEntry& entry, const TProjectHdrPola& header,
                    const TRProjectArr& record, int32_t colour);
  void TypeField(TFormul3DataField& field, uint16_t nrPola);
  void AddCrossDraws(TFormul3DataField& field, const TFieldEntry& entry,
                     const TProjectHdrPola& header);
  TFormul3Figure* CrossFigure(QChar shape, const QString& key, int32_t W, int32_t H,
                              int32_t dashLength);
  void AddCellLabel(TFormul3DataField& field, const TFieldEntry& entry,
                    const TProjectHdrPola& header, int32_t colour, TFormul3Font* font);
  void AddEditLabel(TFormul3DataField& field, const TFieldEntry& entry,
                    const TProjectHdrPola& header, TFormul3Font* font, double ratio, int32_t m);
  void ConvertFrames(const TRProjectArr& record);
  TFormul3BitsDataField* BitGroup(uint16_t nrp, uint8_t nrRamki);
  TFormul3Figure* MarkFigure(int32_t W, int32_t H, uint8_t typ);
  void AddDataLinks(TFormul3DataField& field);
  template <class Field>
  Field* NewDataField();

  TFormul3DLL& FModule;
  const TProjectArr& FRecords;
  TConvertedPage& FPage;
  // Every graphic object but the data fields, which the page keeps.
  TFormul3GraphList FObjects;
  std::map<TLayerKind, TFormul3Layer*> FLayers;
  QString FLastFontName;
  // Figures shared by the page's fields, by shape and key.
  std::map<std::pair<QChar, QString>, TFormul3Figure*> FCrossFigures;
  std::map<QString, TFormul3Figure*> FMarkFigures;
  // Bit groups in order, those of one symbol together.
  std::vector<TFormul3BitsDataField*> FBitGroups;
  TMeasuringCanvas FCanvas;
  platform::TStringList FOutput;
};

}  // namespace blankor::modules
