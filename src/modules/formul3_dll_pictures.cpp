// The metafile pictures a module's pages place, as figures.
#include "modules/elements/graph_attributes.h"
#include "modules/elements/graph_containers.h"
#include "modules/formul3_dll.h"
#include "modules/pictures/metafile_figure.h"
#include "platform/enh_metafile.h"

namespace blankor::modules {

// Adds this module's mode and error list to the free function's arguments. The prefix is needed
// because the method has the same name.
int TFormul3DLL::MetafileToFigure(const platform::TEnhMetafile& metafile,
                                  TFormul3GraphList& objects, TFormul3Figure& figure,
                                  const TRect_& rectangle) {
  return modules::MetafileToFigure(metafile, objects, figure, rectangle, FMode,
                                   [this](const QString& message) { AddError(message); });
}

// An empty file name gives an empty text and no file is opened.
QString TFormul3DLL::WMFToXML(const QString& ImageFileName) {
  if (ImageFileName.isEmpty())
    return {};
  const platform::TEnhMetafile metafile = platform::TEnhMetafile::LoadFromFile(ImageFileName);
  // The figure, brush and pen are made through this list, and the plain pointers below are used
  // only while it is in scope.
  TFormul3GraphList objects;
  auto* figure = objects.Add<TFormul3Figure>(FMode);
  auto* brush = objects.Add<TFormul3Brush>(FMode);
  brush->SetParams({0, 0});
  auto* pen = objects.Add<TFormul3Pen>(FMode);
  pen->SetParams({0, 0, 5});
  // Brush and pen are attached before the metafile's content is added and before the figure is
  // written out.
  figure->AddGraphAttributes(brush);
  figure->AddGraphAttributes(pen);
  MetafileToFigure(metafile, objects, *figure, TRect_{0, 0, 50000, 50000});
  platform::TStringList output;
  figure->SaveToStrings(output, true);
  return output.Text();
}

}  // namespace blankor::modules
