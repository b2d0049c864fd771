/*
 * Joins the program's documents window to the calling program, in both directions. Wrap pairs each
 * window with a counted component; calls from outside enter through the component, which converts
 * wide strings and BSTRs and forwards to the window. The window's overrides ask the calling
 * program first and fall back to the inherited behaviour while its handled mark stays 0. When the
 * window's destructor runs, it cuts the pair, and from then on the component answers with false,
 * zero or empty values, except that CloseQuery agrees.
 */
#include "shell/host/blankor_svr_form.h"

#include <optional>

#include <QCryptographicHash>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include "platform/exceptions.h"
#include "platform/string_list.h"
#include "platform/wide_text.h"
#include "shell/host/blankor32_svr.h"
#include "shell/viewer/documents_forms_list.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {
namespace {

// A calling program that shares this process's toolkit hands a window of
// its own; any other handle is a foreign window, where the platform has them.
QWindow* ParentWindowOf(WId Handle) {
  // Windows without a platform handle are skipped before winId() is asked, because winId() would
  // create a native window for them as a side effect.
  for (QWindow* window : QGuiApplication::allWindows())
    if (window->handle() != nullptr && window->winId() == Handle)
      return window;
  // Null where the platform plugin has no foreign windows; EmbedIn checks for it.
  return QWindow::fromWinId(Handle);
}

// The save question's modes as the calling program numbers them; saving to
// a file is never offered to it.
std::optional<uint8_t> HostSaveMode(TSaveQueryFormMode Mode) {
  switch (Mode) {
    case TSaveQueryFormMode::sqfm_saveModified:
      return 0;
    case TSaveQueryFormMode::sqfm_save:
      return 1;
    case TSaveQueryFormMode::sqfm_saveAs:
      return 2;
    case TSaveQueryFormMode::sqfm_rename:
      return 3;
    case TSaveQueryFormMode::sqfm_saveBeforeSend:
      return 4;
    // No number goes out for this mode: the empty result sends SaveQueryForm straight to the
    // inherited question.
    case TSaveQueryFormMode::sqfm_SaveToFile:
      break;
  }
  return std::nullopt;
}

// Keep the list settings here equal to those in FromCommaText: the ids that SaveQueryForm sends
// out in this form are matched against what the other function reads back.
QString CommaText(const QStringList& items) {
  platform::TStringList list;
  list.SetStrictDelimiter(true);
  for (const QString& item : items)
    list.Add(item);
  return list.CommaText();
}

QStringList FromCommaText(const QString& text) {
  platform::TStringList list;
  list.SetStrictDelimiter(true);
  list.SetCommaText(text);
  QStringList items;
  // Empty items are dropped, so an empty answer gives an empty list rather than a list with one
  // empty id.
  for (qsizetype i = 0; i < list.Count(); ++i)
    if (!list.Strings(i).isEmpty())
      items.append(list.Strings(i));
  return items;
}

QString IDOf(IMojDokument& Document) {
  return Document.GetDaneDokumentu()->GetID();
}

// An empty value goes out as a null BSTR, and a null Out is passed over. Whatever *Out held before
// is overwritten without being freed.
void SetOut(BSTR* Out, const QString& Value) {
  if (Out != nullptr)
    *Out = Value.isEmpty() ? nullptr : platform::ToBSTR(Value);
}

// Show and ShowModal of the component are noexcept, so an exception that got past this would end
// the process; it becomes a failure code instead.
template <class TWork>
HRESULT SafeCall(TWork work) noexcept {
  try {
    work();
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// The modal showing of a host window ends when the window hides or goes.
class TModalEnd : public QObject {
 public:
  QEventLoop Loop;
  // Only watches: returning false lets the window handle the event as usual.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Hide || event->type() == QEvent::Destroy)
      Loop.quit();
    return false;
  }
};

}  // namespace

TDocumentsForm* MakeBlankorSvrForm() {
  return new TBlankorSvrForm_;
}

TBlankorSvrForm_::TBlankorSvrForm_() = default;

TBlankorSvrForm_::~TBlankorSvrForm_() {
  // Set before the call-backs below, so code they reach already sees Destroying() as true.
  FDestroying = true;
  if (FWindowEvents) {
    // A destructor cannot raise the calling program's failure code.
    (void)FWindowEvents->OnWindowDestroy(Window());
  }
  // Comes after OnWindowDestroy, because it makes the component drop the window's reference and
  // may free the object that Window() hands out.
  if (OnDestroy_)
    OnDestroy_(this);
}

IBlankorSvrWindow* TBlankorSvrForm_::Window() const {
  return FBlankorSvrForm;
}

TDocumentsForm* TBlankorSvrForm_::NewWindow(bool Show) {
  if (TBlankor32SvrMain* host = CurrentHostObject()) {
    // Attach takes over the reference that came with the answer and drops it on return. The
    // component outlives that through the reference its window holds.
    const IntfPtr<IBlankorSvrWindow> made =
        IntfPtr<IBlankorSvrWindow>::Attach(host->NewWindow(nullptr, Show ? kWordTrue : 0));
    return made ? static_cast<TBlankorSvrForm*>(made.get())->BlankorSvrForm() : nullptr;
  }
  return TDocumentsForm::NewWindow(&MakeBlankorSvrForm, Show);
}

// There are three outcomes: a window handed back by the calling program is used, a handled mark
// without a window means no new window, and otherwise the program makes one itself.
TDocumentsForm* TBlankorSvrForm_::NewWindow_(const TWindowClass& /*make*/, bool Show) {
  if (!FSvrEvents)
    return NewWindow(Show);
  WordBool handled = 0;
  const IntfPtr<IBlankorSvrWindow> made =
      IntfPtr<IBlankorSvrWindow>::Attach(FSvrEvents->OnNewWindow(handled));
  if (made) {
    // Only a window of ours is taken: the calling program may answer anything.
    TDocumentsFormsList* list = DocumentsFormsList();
    // The answer is only compared by address with the components of the listed windows and never
    // cast, so an object of another kind simply matches nothing and gives null.
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
      if (auto* window = dynamic_cast<TBlankorSvrForm_*>(list->GetItems(i));
          window && window->FBlankorSvrForm == made.get())
        return window;
    return nullptr;
  }
  return handled == 0 ? NewWindow(Show) : nullptr;
}

// With a ParentControl of 0 the window stays an ordinary top-level one.
TDocumentsForm* TBlankorSvrForm_::NewWindowForAsChild(uintptr_t ParentControl) {
  TDocumentsForm* made = TDocumentsForm::NewWindow(&MakeBlankorSvrForm, true);
  if (auto* window = dynamic_cast<TBlankorSvrForm_*>(made); window && ParentControl != 0)
    window->EmbedIn(ParentControl);
  return made;
}

void TBlankorSvrForm_::EmbedIn(uintptr_t ParentControl) {
  QWindow* parent = ParentWindowOf(static_cast<WId>(ParentControl));
  if (parent == nullptr)
    return;
  // From here on LoadWindowParams and SaveWindowParams do nothing, so the place inside the parent
  // is neither replaced by a stored one nor stored.
  FChildMode = true;
  setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
  // Called for its side effect: it creates the native window, without which windowHandle() could
  // be null on the next line.
  winId();
  windowHandle()->setParent(parent);
  // Fitted to the parent once; the toolkit tells nothing of a foreign
  // window's later changes.
  setGeometry(QRect(QPoint(0, 0), parent->size()));
}

// MojeDokumentyDoZapisu is both input and result: on return it holds just the documents to be
// saved.
bool TBlankorSvrForm_::SaveQueryForm(TMojeDokumenty& MojeDokumentyDoZapisu,
                                     TSaveQueryFormMode SaveQueryFormMode) {
  const std::optional<uint8_t> mode = HostSaveMode(SaveQueryFormMode);
  if (!FWindowEvents || !mode)
    return TBlankorForm::SaveQueryForm(MojeDokumentyDoZapisu, SaveQueryFormMode);
  QStringList ids;
  for (const IntfPtr<IMojDokument>& document : MojeDokumentyDoZapisu)
    ids.append(IDOf(*document));
  WordBool handled = 0;
  // The comma text is a temporary that lives until this call ends, so the pointer is good only
  // during the call.
  const QString answer = platform::TakeBSTR(FWindowEvents->OnWindowSaveQuery(
      Window(), reinterpret_cast<const char16_t*>(CommaText(ids).utf16()), *mode, handled));
  if (handled == 0)
    return TBlankorForm::SaveQueryForm(MojeDokumentyDoZapisu, SaveQueryFormMode);
  const QStringList kept = FromCommaText(answer);
  // The answer lists the ids to save. With documents A, B and C and the answer "A,C", B is erased,
  // the loop below runs for A and C, and the result is true; an empty answer erases all three and
  // gives false.
  std::erase_if(MojeDokumentyDoZapisu, [&kept](const IntfPtr<IMojDokument>& document) {
    return !kept.contains(IDOf(*document));
  });
  for (const IntfPtr<IMojDokument>& document : MojeDokumentyDoZapisu) {
    const QString caption = document->GetUserCaption();
    // The caption goes in as a BSTR that the calling program may replace; TakeBSTR then takes
    // whichever string is there.
    BSTR text = platform::ToBSTR(caption);
    FWindowEvents->OnWindowDocumentCaption(
        Window(), reinterpret_cast<const char16_t*>(IDOf(*document).utf16()), &text);
    // An unchanged caption must not mark the document as modified.
    if (const QString changed = platform::TakeBSTR(text); changed != caption) {
      document->SetUserCaption(changed);
      document->GetDaneDokumentu()->SetIsModified(true);
    }
  }
  return !kept.isEmpty();
}

bool TBlankorSvrForm_::SaveDocument(IMojDokument& MojDokument, QString& ErrorText,
                                    bool SaveAllways) {
  const IntfPtr<calc::IPelvor_Doc> doc = MojDokument.GetDaneDokumentu()->GetPelvor_Doc();
  // Only a document without parents is offered to the calling program, together with its children
  // in one call; a child saved by itself goes the inherited way.
  if (FWindowEvents && doc->ParentDocCount() == 0) {
    QStringList ids{IDOf(MojDokument)};
    // Children without an open document here are left out: for a parent P with children A and B,
    // of which FindMojDok finds only A, the ids sent are P and A.
    for (int32_t i = 0; i < doc->ChildDocCount(); ++i)
      if (TMojDokument* child = FindMojDok(doc->GetChildDoc(i).get()))
        ids.append(IDOf(*child));
    WordBool handled = 0;
    BSTR text = nullptr;
    const WordBool saved = FWindowEvents->OnWindowSaveDocuments(
        Window(), reinterpret_cast<const char16_t*>(CommaText(ids).utf16()), handled, &text);
    // Taken before the handled mark is looked at, so the string is not leaked when the inherited
    // save runs after all.
    const QString error = platform::TakeBSTR(text);
    if (handled != 0) {
      ErrorText = error;
      return saved != 0;
    }
  }
  return TBlankorForm::SaveDocument(MojDokument, ErrorText, SaveAllways);
}

void TBlankorSvrForm_::LoadWindowParams() {
  if (!FChildMode)
    TBlankorForm::LoadWindowParams();
}

void TBlankorSvrForm_::SaveWindowParams() {
  if (!FChildMode)
    TBlankorForm::SaveWindowParams();
}

void TBlankorSvrForm_::FormActivate() {
  TBlankorForm::FormActivate();
  // Raised here the failure would reach the event loop: the window shows it.
  if (FWindowEvents)
    if (const HRESULT result = FWindowEvents->OnWindowActivate(Window()); result != S_OK)
      ShowFastInfo(u"Program wywołujący zgłosił błąd %1 przy aktywacji okna"_s.arg(result), false,
                   -1);
}

// A handled answer is final: the inherited close questions are then not asked at all.
bool TBlankorSvrForm_::FormCloseQuery() {
  if (FWindowEvents) {
    WordBool handled = 0;
    const bool canClose = FWindowEvents->OnWindowCloseQuery(Window(), handled) != 0;
    if (handled != 0)
      return canClose;
  }
  return TBlankorForm::FormCloseQuery();
}

void TBlankorSvrForm_::InitializeNow(bool Show, bool RestoreWindowParams) {
  // Stopped first, so that the pending start timer does not run the set-up a second time.
  TimerStart.stop();
  FormInitialize(Show, false, RestoreWindowParams);
}

// RestoreWindowParams counts only for the first showing, when the set-up still has to run.
void TBlankorSvrForm_::Show(bool RestoreWindowParams) {
  if (FormInitialized())
    show();
  else
    InitializeNow(true, RestoreWindowParams);
}

// Sets the window up hidden, shows it, and blocks in a local event loop until it hides. The window
// is freed at the end, so a modal window serves for one showing.
void TBlankorSvrForm_::ShowModal(bool RestoreWindowParams) {
  if (!FormInitialized())
    InitializeNow(false, RestoreWindowParams);
  // The window can be destroyed while show() or the loop runs, so members are touched afterwards
  // only when self is still set.
  QPointer<TBlankorSvrForm_> self(this);
  setWindowModality(Qt::ApplicationModal);
  TModalEnd end;
  installEventFilter(&end);
  show();
  // If the window was already hidden again during show(), its quit came before the loop started
  // and would have no effect, so exec() would keep waiting.
  if (self && isVisible())
    end.Loop.exec();
  if (self) {
    removeEventFilter(&end);
    delete self.data();
  }
}

uintptr_t TBlankorSvrForm_::WindowHandle() {
  return static_cast<uintptr_t>(winId());
}

bool TBlankorSvrForm_::HostCloseQuery() {
  return FormCloseQuery();
}

bool TBlankorSvrForm_::HostLoadFormsFromFiles(const QString& FilesNames, QString& FormsIDs) {
  FormsIDs.clear();
  if (FilesNames.isEmpty())
    return false;
  // A window still waiting for its start timer is set up now. FFileNamesToLoad is emptied before
  // that, so the set-up finds no names there and the given files are loaded by the call below.
  if (!FormInitialized()) {
    FFileNamesToLoad.clear();
    InitializeNow(FTimerStartFormInitializeShow, true);
  }
  QStringList loaded;
  LoadFormsFromFiles(FilesNames, loaded);
  FormsIDs = loaded.join(u',');
  return !FormsIDs.isEmpty();
}

QString TBlankorSvrForm_::DataSignatureOf(const QString& DataText) {
  // The hash runs over the UTF-8 bytes and gives 32 uppercase digits. A different encoding or
  // letter case would make unchanged documents look changed to a caller that compares with an
  // earlier signature.
  return QString::fromLatin1(
      QCryptographicHash::hash(DataText.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

bool TBlankorSvrForm_::GetDataInfo(const QString& FormID, TDataInfo& Info) {
  // Cleared first, so an unknown FormID leaves every field empty.
  Info = {};
  const IntfPtr<IMojDokument> document = MojDokumentByDaneDokumentuID(FormID);
  if (!document)
    return false;
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document->GetDaneDokumentu();
  Info.FormSymbol = document->GetDefFormul()->GetSymbol();
  Info.FormAlias = data->GetAlias();
  QStringList parents;
  for (int32_t i = 0; i < data->ParentDataDocIDCount(); ++i)
    parents.append(data->GetParentDataDocID(i));
  Info.MainFormIDs = CommaText(parents);
  Info.NameDefault = data->UserCaptionReal();
  // Hashed over GetAsString's text, while GetData hands out what SaveToDataString writes; do not
  // count on the signature matching a hash of GetData's answer.
  Info.DataSignature = DataSignatureOf(data->GetAsString({}, {}));
  return true;
}

bool TBlankorSvrForm_::GetData(const QString& FormID, QString& Data) {
  Data.clear();
  const IntfPtr<IMojDokument> document = MojDokumentByDaneDokumentuID(FormID);
  if (!document)
    return false;
  SaveToDataString(document->GetDaneDokumentu().get(), Data);
  return true;
}

// The pointer returned carries no reference for the caller: the one taken here belongs to the
// window and is given back in WindowDestroyed. Whoever hands the component out must add its own.
TBlankorSvrForm* TBlankorSvrForm::Wrap(TDocumentsForm* Made) {
  if (Made == nullptr)
    return nullptr;
  auto* window = dynamic_cast<TBlankorSvrForm_*>(Made);
  if (window == nullptr) {
    // Freed before the throw, as nobody else would hold this window.
    delete Made;
    throw platform::EAssertionFailed(u"UFMXBlankorSvrForm: okno innej klasy"_s);
  }
  auto* component = core::New<TBlankorSvrForm>();
  component->_AddRef();
  component->FBlankorSvrForm = window;
  window->SetBlankorSvrForm(component);
  // The raw pointer stays valid until this runs, because the window's reference keeps the
  // component alive.
  window->OnDestroy_ = [component](TBlankorSvrForm_*) { component->WindowDestroyed(); };
  return component;
}

TBlankorSvrForm* TBlankorSvrForm::Create(bool AShow) {
  return Wrap(TDocumentsForm::NewWindow(&MakeBlankorSvrForm, AShow));
}

TBlankorSvrForm* TBlankorSvrForm::CreateAsChild(uintptr_t ParentControl) {
  return Wrap(TBlankorSvrForm_::NewWindowForAsChild(ParentControl));
}

// The order matters: the handler is emptied before it is called, so it runs once, and it still
// sees the window pointer. The release comes last, as it may free this object.
void TBlankorSvrForm::WindowDestroyed() {
  if (OnDestroy_)
    std::exchange(OnDestroy_, nullptr)(this);
  FBlankorSvrForm = nullptr;
  // The window's own reference.
  _Release();
}

void TBlankorSvrForm::FreeWindow() {
  // The window's destructor calls back into WindowDestroyed, which may free this component too, so
  // no member may be used after this line.
  delete FBlankorSvrForm;
}

void TBlankorSvrForm::SetEvents(IBlankorSvrWindowEvents* Value) {
  if (FBlankorSvrForm)
    FBlankorSvrForm->SetEvents(Value);
}

void TBlankorSvrForm::SetSvrEvents(IBlankorSvrEvents* Value) {
  if (FBlankorSvrForm)
    FBlankorSvrForm->SetSvrEvents(Value);
}

HRESULT TBlankorSvrForm::Show(WordBool RestoreWindowParams) noexcept {
  return SafeCall([&] {
    if (FBlankorSvrForm)
      FBlankorSvrForm->Show(RestoreWindowParams != 0);
  });
}

HRESULT TBlankorSvrForm::ShowModal(WordBool RestoreWindowParams) noexcept {
  return SafeCall([&] {
    if (FBlankorSvrForm)
      FBlankorSvrForm->ShowModal(RestoreWindowParams != 0);
  });
}

uintptr_t TBlankorSvrForm::WindowHandle() {
  return FBlankorSvrForm ? FBlankorSvrForm->WindowHandle() : 0;
}

WordBool TBlankorSvrForm::CloseQuery() {
  // The conditional applies to the whole "or" expression: a window already gone counts as one that
  // may close.
  return !FBlankorSvrForm || FBlankorSvrForm->HostCloseQuery() ? kWordTrue : 0;
}

WordBool TBlankorSvrForm::LoadFormsFromFiles(const char16_t* FilesNames, BSTR* FormsIDs) {
  // Gives the caller a defined null before the loading starts, in case it throws.
  SetOut(FormsIDs, {});
  QString ids;
  const bool loaded = FBlankorSvrForm &&
                      FBlankorSvrForm->HostLoadFormsFromFiles(platform::FromWide(FilesNames), ids);
  SetOut(FormsIDs, ids);
  return loaded ? kWordTrue : 0;
}

WordBool TBlankorSvrForm::GetDataInfo(const char16_t* FormID, BSTR* FormSymbol, BSTR* FormAlias,
                                      BSTR* MainFormIDs, BSTR* NameDefault, BSTR* DataSignature) {
  TBlankorSvrForm_::TDataInfo info;
  const bool found =
      FBlankorSvrForm && FBlankorSvrForm->GetDataInfo(platform::FromWide(FormID), info);
  // The values are written even when nothing was found; the caller then gets nulls rather than
  // leftovers.
  SetOut(FormSymbol, info.FormSymbol);
  SetOut(FormAlias, info.FormAlias);
  SetOut(MainFormIDs, info.MainFormIDs);
  SetOut(NameDefault, info.NameDefault);
  SetOut(DataSignature, info.DataSignature);
  return found ? kWordTrue : 0;
}

WordBool TBlankorSvrForm::GetData(const char16_t* FormID, BSTR* Data) {
  QString data;
  const bool found = FBlankorSvrForm && FBlankorSvrForm->GetData(platform::FromWide(FormID), data);
  SetOut(Data, data);
  return found ? kWordTrue : 0;
}

}  // namespace blankor::shell
