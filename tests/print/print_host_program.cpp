// An outside program that prints through the program body and knows it only
// by the print manager's export: it loads libBlankor32Pro.so by its path,
// takes the root object from FormXJQMainInterface_ver1_2 and nothing else of
// the library, registers a form definition, makes a document of it and
// writes and reads one field. What it sees is printed one "name: value"
// line each, for the test that runs it.
//   print_host_program <libBlankor32Pro.so> <definition file> <symbol> <field>
#include <cstdio>
#include <dlfcn.h>

#include <QApplication>
#include <QFile>

#include <blankor/print_module.h>

using namespace blankor;

namespace {

void Print(const char* name, const QString& value) {
  std::printf("%s: %s\n", name, value.toUtf8().constData());
  std::fflush(stdout);
}

const char16_t* W(const QString& text) {
  return reinterpret_cast<const char16_t*>(text.utf16());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 5)
    return 2;
  void* body = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (body == nullptr) {
    Print("dlopen", QString::fromLocal8Bit(dlerror()));
    return 3;
  }
  const auto entry =
      reinterpret_cast<TFormXJQMainInterface_ver1_2Proc>(dlsym(body, kFormXJQMainInterface_ver1_2));
  QFile definition(QString::fromLocal8Bit(argv[2]));
  if (entry == nullptr || !definition.open(QIODevice::ReadOnly))
    return 4;
  IMain_ver1_2* main = nullptr;
  entry(nullptr, &main);
  const QString text = QString::fromUtf8(definition.readAll());
  Print("registered", QString::number(main->RegisterFormsDefinitionsFromData(W(text))));
  ISetForms_ver1_2* set = main->NewSetForms_ver1_2();
  IForm_ver1_1* form = set->NewForm(W(QString::fromLocal8Bit(argv[3])));
  Print("form", form != nullptr ? QStringLiteral("made") : QStringLiteral("none"));
  if (form != nullptr) {
    IField_ver1_1* field = nullptr;
    form->Get_Field(W(QString::fromLocal8Bit(argv[4])), &field);
    field->Set_VisibleText(u"Kowalski Jan");
    BSTR shown = nullptr;
    field->Get_VisibleText(&shown);
    Print("field", QString(reinterpret_cast<const QChar*>(shown), SysStringLen(shown)));
    SysFreeString(shown);
    field->_Release();
    form->_Release();
  }
  set->_Release();
  main->_Release();
  return 0;
}
