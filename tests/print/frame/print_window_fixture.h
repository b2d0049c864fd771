// The print window of a set of sample declarations over a host that keeps
// what the print module stores, for the tests of the window and its frame.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <blankor/intf_ptr.h>
#include <blankor/print_window.h>

#include "../model_test_fixture.h"
#include "../recording_host.h"
#include "core/ui/save_dialog.h"
#include "platform/wide_text.h"
#include "print/frame/print_form.h"
#include "print/frame/print_window.h"
#include "print/frame/printer_frame.h"
#include "print/objects/print_exports.h"
#include "print/objects/set_forms.h"
#include "print/printers/pdf_printer.h"
#include "print/sheets/sheet_page_panel.h"

namespace blankor::print {

using namespace Qt::StringLiterals;
using testing::W;

// Keeps what the print module stores and answers the window's close
// questions as told.
class TStoringHost : public testing::THost {
 public:
  void LoadData(const char16_t* DataID, int32_t DataType, BSTR* Data) override {
    calls.append(u"load %1 %2"_s.arg(platform::FromWide(DataID)).arg(DataType));
    SysFreeString(*Data);
    *Data = platform::ToBSTR(stored.value(Key(DataID, DataType)));
  }
  void SaveData(const char16_t* DataID, int32_t DataType, const char16_t* Data) override {
    calls.append(u"save %1 %2"_s.arg(platform::FromWide(DataID)).arg(DataType));
    stored[Key(DataID, DataType)] = platform::FromWide(Data);
  }
  HRESULT DeleteData(const char16_t* DataID, int32_t DataType) noexcept override {
    calls.append(u"delete %1 %2"_s.arg(platform::FromWide(DataID)).arg(DataType));
    return deleteStatus;
  }
  HRESULT PrintWindowCloseQuery(IInterface*, WordBool* CanClose) noexcept override {
    calls.append(u"close query"_s);
    *CanClose = canClose ? kWordTrue : 0;
    return S_OK;
  }
  HRESULT PrintWindowClose(IInterface*) noexcept override {
    calls.append(u"closed"_s);
    return S_OK;
  }

  static QString Key(const char16_t* id, int32_t type) {
    return platform::FromWide(id) + u'/' + QString::number(type);
  }

  QStringList calls;
  QHash<QString, QString> stored;
  HRESULT deleteStatus = S_OK;
  bool canClose = true;
};

// BLANKOR_RENDER_OUT names a folder that keeps the grab for a look.
inline void KeepForALook(QWidget& Widget, const QString& Name) {
  if (qEnvironmentVariableIsSet("BLANKOR_RENDER_OUT"))
    Widget.grab().save(QDir(qEnvironmentVariable("BLANKOR_RENDER_OUT")).filePath(Name));
}

// A page of the sheet is laid out and drawn.
inline bool SheetShown(const TGorv2VCLPrintDocumentViewer& preview) {
  for (qsizetype i = 0; i < preview.PagePanelsCount(); ++i)
    if (preview.PagePanels(i)->Visible() && !preview.PagePanels(i)->Simulating())
      return true;
  return false;
}

class PrintWindowTest : public testing::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    OpenSet();
    parent_.show();
  }
  // The print module's main object over the host, and an empty set.
  void OpenSet() {
    IMain_ver1_2* main = nullptr;
    FormXJQMainInterface_ver1_2(host_.get(), &main);
    main_ = IntfPtr<IMain_ver1_2>::Attach(main);
    ASSERT_EQ(main_->RegisterFormsDefinitionsFromData(W(testing::SampleDefinition())), 1);
    set_ = IntfPtr<ISetForms_ver1_2>::Attach(main_->NewSetForms_ver1_2());
  }
  void TearDown() override {
    core::TSaveDialog::SetRunner({});
    window_ = nullptr;
    forms_.clear();
    set_ = nullptr;
    main_ = nullptr;
    ModelTest::TearDown();
  }

  void AddDocument(const QString& title, const QString& name) {
    forms_.append(IntfPtr<IForm_ver1_1>::Attach(set_->NewForm(u"PIT-PROBNY")));
    ASSERT_TRUE(forms_.back());
    forms_.back()->Set_Title(W(title));
    forms_.back()->Set_TitleShort(W(u"PIT-P "_s + title));
    IField_ver1_1* field = nullptr;
    ASSERT_EQ(forms_.back()->Get_Field(W(u"31"_s), &field), S_OK);
    IntfPtr<IField_ver1_1>::Attach(field)->Set_VisibleText(W(name));
  }

  IPrintWindow_ver1_3* Window() {
    if (!window_)
      window_ = IntfPtr<IPrintWindow_ver1_3>::Attach(set_->NewPrintWindow_ver1_3());
    return window_.get();
  }
  TFormPrintWindow_ver1_0& Object() { return static_cast<TFormPrintWindow_ver1_0&>(*Window()); }
  TPrintForm* Dialog() { return Object().GetPrintForm(); }
  uintptr_t ParentHandle() { return static_cast<uintptr_t>(parent_.winId()); }
  // The frame writes its PDFs with the PDF printer.
  void UsePdfPrinter() { Dialog()->PrinterFrame->SetPrinter(new TKEMOLIBPDFPrinter); }
  int32_t Count() { return Object().RefCount(); }

  IntfPtr<TStoringHost> host_ = core::New<TStoringHost>();
  IntfPtr<IMain_ver1_2> main_;
  IntfPtr<ISetForms_ver1_2> set_;
  QList<IntfPtr<IForm_ver1_1>> forms_;
  IntfPtr<IPrintWindow_ver1_3> window_;
  QWidget parent_;
  QTemporaryDir folder_;
};

}  // namespace blankor::print
