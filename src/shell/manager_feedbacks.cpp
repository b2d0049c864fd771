/*
 * Passes the forms and print managers' requests to load, save and delete data on to the document
 * store. Each such request asks FStore for the store again, so a change of store is picked up, and
 * without a store it ends quietly with nothing loaded or kept. For the print manager, the public
 * methods convert raw text and the private Load, Save and Delete choose the place by type number.
 * Form definitions go the other way: RegisterFormDefinition fetches a text, adapts it and hands it
 * to the manager.
 */
#include "shell/manager_feedbacks.h"

#include <QStringList>

#include "docview/model/definition_registry.h"
#include "docview/model/form_definition.h"
#include "platform/wide_text.h"
#include "shell/outside_modules.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

using store::IPelvor_DBManager;
using store::IPelvor_UserProfile;

// These values arrive as plain integers in DataType, so renumbering them would send data to the
// wrong place.
enum TPrintDataType : int32_t {
  pdtPrinterProfile = 0,
  pdtFormulPrintSetup = 1,
  pdtCorrectsFields = 2,
  pdtPrintWindowPlacement = 3,
};

// Held in memory only; a Width of 0 means that nothing has been recorded yet.
TPrintWindowPlacement gPlacement;

// The text must end with a zero character, as no length is passed.
QString Text(const char16_t* text) {
  return text != nullptr ? QString::fromUtf16(text) : QString();
}

// The store's default user.
IntfPtr<IPelvor_UserProfile> DefaultProfile(IPelvor_DBManager& store) {
  return store.GetUserProfile(QString());
}

// Removes the first element with its content; a missing closing tag leaves the text unchanged. For
// a DTF element at index 1 with one character inside, end is 7 and 7 + 6 - 1 = 12 characters go.
void RemoveFirstElement(QString& text, const QString& tag) {
  const QString opening = u'<' + tag + u'>';
  const QString closing = u"</"_s + tag + u'>';
  const qsizetype start = text.indexOf(opening);
  if (start < 0)
    return;
  const qsizetype end = text.indexOf(closing, start + opening.size());
  if (end >= 0)
    text.remove(start, end + closing.size() - start);
}

}  // namespace

IntfPtr<store::IPelvor_FormsListData> TFormXJQManagerFeedBack::FormsList() const {
  // FStore itself is tested first, because calling an empty std::function throws.
  const IntfPtr<IPelvor_DBManager> store = FStore ? FStore() : nullptr;
  return store ? store->GetFormsListData() : nullptr;
}

// True means that the list was reached, not that Path held anything.
bool TFormXJQManagerFeedBack::LoadData(const QString& Path, QString& Data) {
  Data.clear();
  const auto list = FormsList();
  if (!list)
    return false;
  Data = list->GetAsString(Path);
  return true;
}

bool TFormXJQManagerFeedBack::SaveData(const QString& Path, const QString& Data) {
  const auto list = FormsList();
  if (list)
    list->SetAsString(Path, Data);
  return static_cast<bool>(list);
}

// The area chooses the stream file and the stream's symbol is the key within it.
void TFormXJQManagerFeedBack::SaveDataStream(calc::IPelvor_DataStream* ADataStream,
                                             const QString& ADataArea) {
  const IntfPtr<IPelvor_DBManager> store = FStore ? FStore() : nullptr;
  if (!store || ADataStream == nullptr)
    return;
  if (const auto streams = store->GetDataStreamFile(ADataArea))
    streams->SetAsString(ADataStream->GetDataStreamSymbol(), ADataStream->GetDataStream());
}

void SetPrintWindowPlacement(const TPrintWindowPlacement& placement) {
  gPlacement = placement;
}

QString PrintWindowPlacementText() {
  if (gPlacement.Width <= 0)
    return {};
  const QStringList entries{u"left=%1"_s.arg(gPlacement.Left), u"top=%1"_s.arg(gPlacement.Top),
                            u"width=%1"_s.arg(gPlacement.Width),
                            u"height=%1"_s.arg(gPlacement.Height),
                            u"state=%1"_s.arg(gPlacement.State)};
  // The text left=10, for instance, begins 6C6566743D3130.
  return QString::fromLatin1(entries.join(u',').toUtf8().toHex().toUpper());
}

QString AdaptDefinitionForPrint(QString text) {
  for (const QString& tag : {u"DTF"_s, u"DTC"_s, u"DATASECTIONS"_s})
    RemoveFirstElement(text, tag);
  // The old closing tags must go before new ones are put in front of DP, or the new ones would be
  // removed too. GRAPHICS then ends where DP begins.
  text.remove(u"</GRAPHICS>"_s);
  text.replace(u"<DP>"_s, u"</GRAPHICS><DP>"_s);
  // Doubled quotes next to a tag become single: a value wrapped in two quotes on each side keeps
  // one on each side.
  text.replace(u">\"\""_s, u">\""_s);
  text.replace(u"\"\"<"_s, u"\"<"_s);
  text.remove(u"\r\n"_s);
  return text;
}

QString TPrintManagerFeedBack::Load(const QString& id, int32_t type) {
  const IntfPtr<IPelvor_DBManager> store = FStore ? FStore() : nullptr;
  if (!store)
    return {};
  // Corrected positions belong to the forms' parameters, so they are handled before a user profile
  // is needed.
  if (type == pdtCorrectsFields) {
    const auto params = store->GetFormsParams();
    return params ? params->GetCorrectsFields(id) : QString();
  }
  const auto profile = DefaultProfile(*store);
  if (!profile)
    return {};
  switch (type) {
    case pdtPrinterProfile:
      return profile->GetPrinterProfile(id);
    case pdtFormulPrintSetup:
      return profile->GetFormulPrintSetup(id);
    case pdtPrintWindowPlacement:
      return PrintWindowPlacementText();
    default:
      return {};
  }
}

// The window placement and unknown types are ignored here, as in Delete.
void TPrintManagerFeedBack::Save(const QString& id, int32_t type, const QString& data) {
  const IntfPtr<IPelvor_DBManager> store = FStore ? FStore() : nullptr;
  if (!store)
    return;
  if (type == pdtCorrectsFields) {
    if (const auto params = store->GetFormsParams())
      params->SetCorrectsFields(id, data);
  } else if (const auto profile = DefaultProfile(*store)) {
    if (type == pdtPrinterProfile)
      profile->SetPrinterProfile(id, data);
    else if (type == pdtFormulPrintSetup)
      profile->SetFormulPrintSetup(id, data);
  }
}

void TPrintManagerFeedBack::Delete(const QString& id, int32_t type) {
  const IntfPtr<IPelvor_DBManager> store = FStore ? FStore() : nullptr;
  if (!store)
    return;
  if (type == pdtCorrectsFields) {
    if (const auto params = store->GetFormsParams())
      params->CorrectFieldsDelete(id);
  } else if (const auto profile = DefaultProfile(*store)) {
    if (type == pdtPrinterProfile)
      profile->PrinterProfileDelete(id);
    else if (type == pdtFormulPrintSetup)
      profile->FormulPrintSetupDelete(id);
  }
}

void TPrintManagerFeedBack::LoadData(const char16_t* DataID, int32_t DataType, BSTR* Data) {
  // Frees the caller's old string, so Data must hold null or a valid BSTR on entry. It is nulled
  // before Load so that an exception cannot leave a freed pointer behind.
  SysFreeString(*Data);
  *Data = nullptr;
  *Data = platform::ToBSTR(Load(Text(DataID), DataType));
}

void TPrintManagerFeedBack::SaveData(const char16_t* DataID, int32_t DataType,
                                     const char16_t* Data) {
  Save(Text(DataID), DataType, Text(Data));
}

// An exception leaving a noexcept method would end the program, so it becomes E_FAIL. S_OK is also
// returned when there was no store to delete from.
HRESULT TPrintManagerFeedBack::DeleteData(const char16_t* DataID, int32_t DataType) noexcept {
  try {
    Delete(Text(DataID), DataType);
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

// Both look-ups fill definition; a null at any step of the second leaves the result empty.
QString FormDefinitionText(const QString& FormSymbol) {
  IntfPtr<docview::IGorv5DefinicjaFormularza> definition;
  docview::FindDefinicjaFormularza(FormSymbol, definition);
  if (!definition) {
    const IntfPtr<modules::IMainFormXJQMan_ver1_0> forms = GetFormsManager();
    const IntfPtr<modules::IFormParam_ver1_0> form =
        forms ? forms->Get_FormBySymbol(FormSymbol) : nullptr;
    const IntfPtr<calc::IPelvor_Doc> doc = form ? form->GetDataDoc() : nullptr;
    if (doc)
      docview::GetDefinicjaFormularza(form.get(), doc.get(), definition);
  }
  return definition ? definition->DefinitionByXML() : QString();
}

HRESULT TPrintManagerFeedBack::RegisterFormDefinition(IMain_ver1_1* Main,
                                                      const char16_t* FormSymbol) noexcept {
  try {
    const QString definition = FDefinitions ? FDefinitions(Text(FormSymbol)) : QString();
    if (!definition.isEmpty() && Main != nullptr) {
      // The named variable keeps the UTF-16 buffer alive during the call.
      const QString adapted = AdaptDefinitionForPrint(definition);
      Main->RegisterFormsDefinitionsFromData(reinterpret_cast<const char16_t*>(adapted.utf16()));
    }
    return S_OK;
  } catch (...) {
    return E_FAIL;
  }
}

// CanClose is left as the caller set it.
HRESULT TPrintManagerFeedBack::PrintWindowCloseQuery(IInterface*, WordBool*) noexcept {
  return S_OK;
}

HRESULT TPrintManagerFeedBack::PrintWindowClose(IInterface*) noexcept {
  return S_OK;
}

}  // namespace blankor::shell
