// What the choosers' tests share: the shell's module record over the
// fixture card-file driver, a store of documents in a folder of its own,
// windows driven while they are shown modally, and pictures of them.
#pragma once

#include <functional>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTimer>

#include "core/ini/fast_mem_ini_file.h"
#include "shell/shell_fixture.h"
#include "store/data_file.h"
#include "store/db_manager.h"
#include "window_grab.h"

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace blankor::dialogs::testing_support {

using namespace Qt::StringLiterals;

struct TStoredDoc {
  QString id;
  QString form;
  QString caption;
  QString context;
  QDate created;
};

class ChooserTest : public shell::testing_support::ShellTest {
 protected:
  ~ChooserTest() override { core::TakeUnsavedIniChanges(); }

  // The card-file driver answering by `params`, with the module record made
  // over it.
  void UseDriver(const QString& params) {
    services_.kartDLL = Install(FIXTURE_DRIVER, u"kart.so"_s);
    services_.kartSymbol = u"KART_A"_s;
    services_.kartParams[u"kart.so_KART_A"_s] = params;
    Rec();
  }
  IntfPtr<store::TPelvor_DBManager> Store() {
    if (!store_)
      store_ = IntfPtr<store::TPelvor_DBManager>(
          core::New<store::TPelvor_DBManager>(u"Dane"_s, dir_.path(), u"Apl"_s, dir_.path(),
                                              u"Apl"_s, dir_.path(), false, false, false));
    return store_;
  }
  void Save(const std::vector<TStoredDoc>& docs) {
    for (const TStoredDoc& stored : docs) {
      const IntfPtr<store::IPelvor_DataFile> file = Store()->GetDataFile(stored.form, {}, {});
      const IntfPtr<store::IPelvor_DataDoc> doc = file->NewDataDoc(stored.id, stored.form);
      doc->SetUserCaption(stored.caption);
      doc->SetDataAreaID(stored.context);
      doc->SetData(u"#DataVersion=1"_s);
      const platform::TDateTime date = platform::DateToDateTime(stored.created);
      doc->SetDateCreate(date + 0.5);
      doc->SetDateModify(date + 0.5);
      file->Post(true);
    }
  }

  template <class W>
  static void OnModal(std::function<void(W&)> act) {
    testing_support::OnModal<W>(std::move(act));
  }

  static void Grab(QWidget& window, const QString& name) {
    QDir().mkpath(QStringLiteral(GRAB_DIR));
    window.grab().save(QStringLiteral(GRAB_DIR "/") + name + u".png"_s);
  }

 private:
  IntfPtr<store::TPelvor_DBManager> store_;
};

}  // namespace blankor::dialogs::testing_support
