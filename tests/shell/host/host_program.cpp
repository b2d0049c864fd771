// A calling program of the maker, as small as one can be: it loads
// libBlankor32Pro.so by its path, takes the host object, opens a window on
// a document file, reads the document back and closes the window through
// the close protocol, answering the program's questions as its user.
// It knows the program only through <blankor/host_api.h>; what it sees is
// printed one "name: value" line each, for the test that runs it.
//   host_program <libBlankor32Pro.so> <document file>
#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <blankor/host_api.h>

using namespace blankor;
using namespace Qt::StringLiterals;

namespace {

QString Take(BSTR text) {
  const OwnedBSTR owned(text);
  return QString(reinterpret_cast<const QChar*>(owned.data()), owned.size());
}

BSTR Copy(const QString& text) {
  return SysAllocStringLen(reinterpret_cast<const char16_t*>(text.utf16()),
                           static_cast<uint32_t>(text.size()));
}

void Print(const char* name, const QString& value) {
  std::printf("%s: %s\n", name, value.toUtf8().constData());
  std::fflush(stdout);
}

// The calling program's side of its window.
class TWindowEvents final : public IBlankorSvrWindowEvents {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override {
    *obj = iid == IInterface::IID ? this : nullptr;
    if (*obj == nullptr)
      return E_NOINTERFACE;
    _AddRef();
    return S_OK;
  }
  int32_t _AddRef() noexcept override { return ++count_; }
  int32_t _Release() noexcept override { return --count_; }

  WordBool OnWindowCloseQuery(IBlankorSvrWindow*, WordBool& Handled) override {
    // Its first answer is no; later ones leave it to the window.
    Handled = refusals_ == 0 ? kWordTrue : 0;
    return refusals_++ == 0 ? 0 : kWordTrue;
  }
  HRESULT OnWindowDestroy(IBlankorSvrWindow*) noexcept override {
    Print("okno zamknięte", u"tak"_s);
    return S_OK;
  }
  HRESULT OnWindowActivate(IBlankorSvrWindow*) noexcept override { return S_OK; }
  BSTR OnWindowSaveQuery(IBlankorSvrWindow*, const char16_t* IDs, uint8_t Mode,
                         WordBool& Handled) override {
    Print("pytanie o zapis", QString::fromUtf16(IDs) + u" tryb "_s + QString::number(Mode));
    Handled = kWordTrue;
    return Copy(QString::fromUtf16(IDs));
  }
  WordBool OnWindowSaveDocuments(IBlankorSvrWindow* Window, const char16_t* IDs, WordBool& Handled,
                                 BSTR* /*ErrorText*/) override {
    // The calling program keeps the documents itself.
    BSTR data = nullptr;
    Window->GetData(IDs, &data);
    Print("zapisane u wywołującego", QString::fromUtf16(IDs));
    Print("zapisane dane zawierają 4321", Take(data).contains(u"4321"_s) ? u"tak"_s : u"nie"_s);
    Handled = kWordTrue;
    return kWordTrue;
  }
  void Reserved8() override {}
  void OnWindowDocumentCaption(IBlankorSvrWindow*, const char16_t*, BSTR* Caption) override {
    Take(*Caption);
    *Caption = Copy(u"Zeznanie z programu wywołującego"_s);
  }

 private:
  std::atomic<int32_t> count_{1};
  int refusals_ = 0;
};

// Answers the program's questions as its user would, by what they say:
// nothing fetched from the internet, every document of the file opened.
void AnswerQuestions() {
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr)
    return;
  const auto button = [modal](const QString& text) -> QAbstractButton* {
    for (QAbstractButton* b : modal->findChildren<QPushButton*>())
      if (b->isVisible() && b->text() == text)
        return b;
    return nullptr;
  };
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    Print("komunikat", box->text());
    box->defaultButton() ? box->defaultButton()->click() : box->reject();
  } else if (QAbstractButton* open = button(u"Otwórz"_s)) {
    for (QListWidget* list : modal->findChildren<QListWidget*>())
      for (int row = 0; list->isVisible() && row < list->count(); ++row)
        list->item(row)->setCheckState(Qt::Checked);
    open->click();
  } else if (QAbstractButton* fetch = button(u"Pobierz"_s)) {
    for (QCheckBox* box : modal->findChildren<QCheckBox*>())
      box->setChecked(false);
    fetch->click();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3)
    return 2;
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    Print("błąd", QString::fromLocal8Bit(dlerror()));
    return 3;
  }
  const auto getMainIntf = reinterpret_cast<TGetMainIntfProc>(dlsym(library, kGetMainIntf));
  const auto closeApp = reinterpret_cast<TCloseAppProc>(dlsym(library, kCloseApp));
  IBlankorSvrMain* main = getMainIntf ? getMainIntf(nullptr) : nullptr;
  if (main == nullptr || closeApp == nullptr)
    return 4;
  Print("ten sam obiekt", getMainIntf(nullptr) == main ? u"tak"_s : u"nie"_s);

  TWindowEvents events;
  IBlankorSvrWindow* window = main->NewWindow(&events, kWordTrue);
  if (window == nullptr)
    return 5;
  Print("okna", QString::number(main->WindowCount()));
  QTimer questions;
  QObject::connect(&questions, &QTimer::timeout, &AnswerQuestions);
  questions.start(20);

  const QString file = QString::fromLocal8Bit(argv[2]);
  BSTR ids = nullptr;
  const bool loaded =
      window->LoadFormsFromFiles(reinterpret_cast<const char16_t*>(file.utf16()), &ids) != 0;
  const QString id = Take(ids);
  Print("wczytane", loaded ? u"tak"_s : u"nie"_s);

  BSTR symbol = nullptr, alias = nullptr, parents = nullptr, name = nullptr, signature = nullptr;
  const std::u16string formID = id.toStdU16String();
  window->GetDataInfo(formID.c_str(), &symbol, &alias, &parents, &name, &signature);
  Print("symbol", Take(symbol));
  Take(alias);
  Take(parents);
  Print("nazwa", Take(name));
  Print("podpis", Take(signature));
  BSTR data = nullptr;
  window->GetData(formID.c_str(), &data);
  Print("dane zawierają 4321", Take(data).contains(u"4321"_s) ? u"tak"_s : u"nie"_s);

  Print("pierwsze zamknięcie", closeApp() ? u"tak"_s : u"nie"_s);
  Print("okna", QString::number(main->WindowCount()));
  Print("zamknięcie wszystkich", main->CloseWindowsAll() != 0 ? u"tak"_s : u"nie"_s);
  Print("okna", QString::number(main->WindowCount()));
  window->_Release();
  questions.stop();
  main->Terminate();
  dlclose(library);
  Print("koniec", u"tak"_s);
  return 0;
}
