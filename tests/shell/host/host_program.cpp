// A calling program of the maker, as small as one can be: it loads
// libBlankor32Pro.so by its path, takes the host object, opens a window on
// a document file, has its user fill a field in that window, reads the
// document back and closes the window through the close protocol, which
// hands the changed document to it for keeping; it answers the program's
// questions as its user. It knows the program only through
// <blankor/host_api.h> and what its user sees: the field is clicked where
// it stands on the first page (the page's size and the field's centre in
// page units). What it sees is printed one "name: value" line each, for the
// test that runs it. Its events object for the host lives on its stack,
// in a scope that ends before the host's object does.
// With "rzuca" after them it runs on an application object of its own, and
// its user first renames the document while the calling program's save
// question fails, which both programs are to survive.
//   host_program <libBlankor32Pro.so> <document file> <field symbol> <value>
//                <page width> <page height> <field x> <field y> [rzuca]
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStringTokenizer>
#include <QTest>
#include <QTimer>

#include <blankor/host_api.h>

using namespace blankor;
using namespace Qt::StringLiterals;

namespace {

constexpr int kWaitMs = 20000;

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

// What the document's data (one "symbol=value" line a field) holds for the
// field of that symbol.
QString FieldInData(const QString& data, const QString& symbol) {
  const QString start = symbol + u'=';
  for (const QStringView line : QStringTokenizer(data, u'\n'))
    if (line.startsWith(start))
      return line.mid(start.size()).trimmed().toString();
  return {};
}

// The calling program's side of its window.
class TWindowEvents final : public IBlankorSvrWindowEvents {
 public:
  // The symbol of the field its user fills, looked for in what it keeps.
  explicit TWindowEvents(QString symbol) : symbol_(std::move(symbol)) {}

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
    if (saveQueryFails)
      throw std::runtime_error("program wywołujący nie odpowiada");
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
    Print("pole w zapisanych danych", FieldInData(Take(data), symbol_));
    Handled = kWordTrue;
    return kWordTrue;
  }
  void Reserved8() override {}
  void OnWindowDocumentCaption(IBlankorSvrWindow*, const char16_t*, BSTR* Caption) override {
    Take(*Caption);
    *Caption = Copy(u"Zeznanie z programu wywołującego"_s);
  }

  bool saveQueryFails = false;

 private:
  const QString symbol_;
  std::atomic<int32_t> count_{1};
  int refusals_ = 0;
};

// The calling program's side of the host object, kept on its stack: the
// program must hold it no longer than until the host is ended.
class TSvrEvents final : public IBlankorSvrEvents {
 public:
  ~TSvrEvents() { gone_ = true; }

  HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept override {
    *obj = iid == IInterface::IID ? this : nullptr;
    if (*obj == nullptr)
      return E_NOINTERFACE;
    _AddRef();
    return S_OK;
  }
  int32_t _AddRef() noexcept override { return ++count_; }
  int32_t _Release() noexcept override {
    if (gone_) {
      Print("błąd", u"zdarzenia zwolnione po ich końcu"_s);
      std::_Exit(9);
    }
    return --count_;
  }
  IBlankorSvrWindow* OnNewWindow(WordBool& Handled) override {
    Handled = 0;
    return nullptr;
  }
  // The references the program holds.
  int32_t Held() const { return count_ - 1; }

 private:
  static inline bool gone_ = false;
  std::atomic<int32_t> count_{1};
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

// The first page of the document: the page of that size highest in the
// scene of a shown view of the window.
QGraphicsItem* FirstPage(QWidget& window, const QSizeF& size, QGraphicsView*& view) {
  QGraphicsItem* first = nullptr;
  for (QGraphicsView* candidate : window.findChildren<QGraphicsView*>()) {
    if (!candidate->isVisible() || candidate->scene() == nullptr)
      continue;
    for (QGraphicsItem* item : candidate->scene()->items()) {
      const QSizeF own = item->boundingRect().size();
      const bool page = item->parentItem() == nullptr &&
                        std::abs(own.width() - size.width()) < 0.5 &&
                        std::abs(own.height() - size.height()) < 0.5;
      if (page && (first == nullptr || item->scenePos().y() < first->scenePos().y())) {
        first = item;
        view = candidate;
      }
    }
  }
  return first;
}

// The user clicks the field where it stands on the first page, types the
// value and leaves the field with Tab; false when the page or the editor
// did not show.
bool FillField(IBlankorSvrWindow& window, const QSizeF& pageSize, QPointF spot,
               const QString& value) {
  window.Show(kWordTrue);
  QWidget* shown = QWidget::find(static_cast<WId>(window.WindowHandle()));
  QGraphicsView* view = nullptr;
  QGraphicsItem* page = nullptr;
  if (shown == nullptr ||
      !QTest::qWaitFor([&] { return (page = FirstPage(*shown, pageSize, view)) != nullptr; },
                       kWaitMs))
    return false;
  const QPointF point = page->mapToScene(spot);
  view->ensureVisible(QRectF(point, QSizeF(1, 1)));
  const auto onScreen = [view, point] { return view->mapFromScene(point); };
  if (!QTest::qWaitFor([&] { return view->viewport()->rect().contains(onScreen()); }, kWaitMs))
    return false;
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, onScreen());
  QGraphicsScene& scene = *view->scene();
  if (!QTest::qWaitFor([&scene] { return scene.focusItem() != nullptr; }, kWaitMs))
    return false;
  QTest::keyClicks(view, value);
  QTest::keyClick(view, Qt::Key_Tab);
  return true;
}

// The user chooses "Tylko zmień nazwę" of the window's menu; the command
// runs from this program's own event loop. False when there is no such
// command or it never ran to its end.
bool RenameThroughTheLoop(IBlankorSvrWindow& window) {
  QWidget* shown = QWidget::find(static_cast<WId>(window.WindowHandle()));
  QAction* rename = shown ? shown->findChild<QAction*>(u"mRenameOnly"_s) : nullptr;
  if (rename == nullptr)
    return false;
  bool done = false;
  QTimer::singleShot(0, rename, [rename, &done] {
    rename->trigger();
    done = true;
  });
  return QTest::qWaitFor([&done] { return done; }, kWaitMs);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9 && !(argc == 10 && std::string(argv[9]) == "rzuca"))
    return 2;
  std::unique_ptr<QApplication> own;
  if (argc == 10)
    own = std::make_unique<QApplication>(argc, argv);
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    Print("błąd", QString::fromLocal8Bit(dlerror()));
    return 3;
  }
  const auto getMainIntf = reinterpret_cast<TGetMainIntfProc>(dlsym(library, kGetMainIntf));
  const auto closeApp = reinterpret_cast<TCloseAppProc>(dlsym(library, kCloseApp));
  if (getMainIntf == nullptr || closeApp == nullptr)
    return 4;
  IBlankorSvrMain* main = nullptr;
  {
    TSvrEvents svrEvents;
    main = getMainIntf(&svrEvents);
    if (main == nullptr) {
      Print("obiekt programu", u"brak"_s);
      Print("przy drugim wywołaniu", getMainIntf(nullptr) ? u"jest"_s : u"brak"_s);
      return 4;
    }
    Print("ten sam obiekt", getMainIntf(nullptr) == main ? u"tak"_s : u"nie"_s);

    const QString field = QString::fromLocal8Bit(argv[3]);
    const QString value = QString::fromLocal8Bit(argv[4]);
    const QSizeF pageSize(std::atof(argv[5]), std::atof(argv[6]));
    const QPointF spot(std::atof(argv[7]), std::atof(argv[8]));
    TWindowEvents events(field);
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
    Print("dokument", id);
    Print("pole wypełnione", FillField(*window, pageSize, spot, value) ? u"tak"_s : u"nie"_s);
    if (argc == 10) {
      events.saveQueryFails = true;
      Print("zmiana nazwy przy błędzie", RenameThroughTheLoop(*window) ? u"tak"_s : u"nie"_s);
      events.saveQueryFails = false;
    }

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
    Print("pole w danych", FieldInData(Take(data), field));

    Print("pierwsze zamknięcie", closeApp() ? u"tak"_s : u"nie"_s);
    Print("okna", QString::number(main->WindowCount()));
    Print("zamknięcie wszystkich", main->CloseWindowsAll() != 0 ? u"tak"_s : u"nie"_s);
    Print("okna", QString::number(main->WindowCount()));
    window->_Release();
    Print("ostatnie zamknięcie", closeApp() ? u"tak"_s : u"nie"_s);
    Print("zdarzenia w programie", QString::number(svrEvents.Held()));
    questions.stop();
  }
  main->Terminate();
  own.reset();
  dlclose(library);
  Print("koniec", u"tak"_s);
  return 0;
}
