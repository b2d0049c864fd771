// Owners of the form definition model's objects for the print module's sets
// of forms, views and frames: a document manager, a page painter and the
// graphics part of a definition. Each hears when the model frees the object
// it holds and then holds none.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "formdef/engine/engine_component.h"
#include "formdef/forms/formuls.h"
#include "formdef/painter/formul_design.h"
#include "formdef/painter/page_painter.h"

namespace blankor::print {

// Holds a model object, forgetting it when the model frees it.
template <class T>
class TEngineObjectWatch {
 public:
  TEngineObjectWatch() {
    FHandler->OnNotification = [this](formdef::TGorv2BasicComponent*,
                                      formdef::TGorv2BasicComponent* AComponent,
                                      formdef::TOperation Operation) {
      if (Operation == formdef::TOperation::opRemove && AComponent == FObject)
        FObject = nullptr;
    };
  }
  ~TEngineObjectWatch() { Watch(nullptr); }
  TEngineObjectWatch(const TEngineObjectWatch&) = delete;
  TEngineObjectWatch& operator=(const TEngineObjectWatch&) = delete;

  T* Object() const { return FObject; }
  // Moves the notification from the old object to the new one.
  void Watch(T* AObject) {
    if (FObject != nullptr)
      FObject->RemoveFreeNotification(FHandler.get());
    FObject = AObject;
    if (FObject != nullptr)
      FObject->FreeNotification(FHandler.get());
  }

 private:
  std::unique_ptr<formdef::TGorv2BasicComponent> FHandler =
      std::make_unique<formdef::TGorv2BasicComponent>();
  T* FObject = nullptr;
};

// Frees the object it holds when it goes.
template <class T>
class TOwnedEngineObject : public QObject {
 public:
  explicit TOwnedEngineObject(QObject* AOwner) : QObject(AOwner) {}
  ~TOwnedEngineObject() override {
    T* held = FWatch.Object();
    FWatch.Watch(nullptr);
    delete held;
  }

 protected:
  T* Held() const { return FWatch.Object(); }
  void Hold(T* Value) { FWatch.Watch(Value); }

 private:
  TEngineObjectWatch<T> FWatch;
};

class TGorv2VCLPagePainter : public TOwnedEngineObject<formdef::TGorv2PagePainter> {
 public:
  explicit TGorv2VCLPagePainter(QObject* AOwner = nullptr) : TOwnedEngineObject(AOwner) {}

  formdef::TGorv2PagePainter* PagePainter() const { return Held(); }
  void SetPagePainter(formdef::TGorv2PagePainter* Value) { Hold(Value); }
};

class TGorv2VCLGraphicsDefinitions : public TOwnedEngineObject<formdef::TGorv2FormulDesign> {
 public:
  explicit TGorv2VCLGraphicsDefinitions(QObject* AOwner = nullptr) : TOwnedEngineObject(AOwner) {}

  formdef::TGorv2FormulDesign* GraphicDefs() const { return Held(); }
  void SetGraphicDefs(formdef::TGorv2FormulDesign* Value) { Hold(Value); }
};

class TGorv2VCLFormuls;

// Answers a new definition with count 0, or none.
using TGetFormulDefinitionEvent = std::function<void(
    TGorv2VCLFormuls* Sender, const QString& DefFormulSymbol, const QString& DefFormulVersion,
    formdef::TGorv2FormulDefinition*& FormulDefinition)>;

// The document manager that a set of forms, a viewer and the printer frame
// share. A manager set in place of the one made with the component is not
// freed then; the one held at the end is.
class TGorv2VCLFormuls : public TOwnedEngineObject<formdef::TGorv2Formuls> {
 public:
  explicit TGorv2VCLFormuls(QObject* AOwner = nullptr);

  formdef::TGorv2Formuls* Formuls() const { return Held(); }
  void SetFormuls(formdef::TGorv2Formuls* Value) { Hold(Value); }

  // Switches the footer on for every later painting in the program, also for
  // an empty text.
  void SetFooterText(const QString& Value);
  bool IsFooterText() const { return FIsFooterText; }

  void Clear();
  // With the busy cursor.
  bool LoadFromStrings(const platform::TStringList& AStrings);
  // Definitions and documents.
  void SaveToStrings(platform::TStringList& AStrings) const;

  formdef::TGorv2FormulDefinition* FormulDefByID(int32_t ID) const;
  qsizetype FormulDefCount() const;
  formdef::TGorv2FormulData* FormulDataByID(const QString& ID) const;
  qsizetype FormulDataCount() const;
  formdef::TGorv2FormulDefinition* FormulDefinitionBySymbol(const QString& ASymbol,
                                                            const QString& AVersion) const;
  formdef::TGorv2FormulData* GetFormulData(qsizetype Index) const;
  formdef::TGorv2FormulDefinition* GetFormulDef(qsizetype Index) const;

  // Asked for a definition the manager lacks; unassigned, it stays none.
  TGetFormulDefinitionEvent OnGetFormulDefinition;

 private:
  QString FFooterText;
  bool FIsFooterText = false;
};

}  // namespace blankor::print
