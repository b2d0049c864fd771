// An open document of a viewer window: its data and the form definition it
// was opened with, with the marks that closing and calculating set on it.
#pragma once

#include <QString>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"
#include "docview/data/document_data.h"
#include "docview/model/form_definition.h"

namespace blankor::shell {

class TDocumentsForm;

class IMojDokument : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual IntfPtr<docview::IGorv5DaneDokumentu> GetDaneDokumentu() = 0;
  virtual IntfPtr<docview::IGorv5DefinicjaFormularza> GetDefFormul() = 0;
  virtual bool GetDeleted() = 0;
  virtual QString GetShortCaption() = 0;
  virtual QString GetUserCaption() = 0;
  virtual void SetUserCaption(const QString& Value) = 0;
  virtual void SetDaneDokumentu(docview::IGorv5DaneDokumentu* Value) = 0;
  virtual void SetDefFormul(docview::IGorv5DefinicjaFormularza* Value) = 0;
  virtual void SetDeleted(bool Value) = 0;
  virtual void SetTestOnly(bool Value) = 0;
  virtual bool GetTestOnly() = 0;
  virtual void SetFormatOnly(bool Value) = 0;
  virtual bool GetFormatOnly() = 0;

 protected:
  ~IMojDokument() = default;
};

class TMojDokument : public core::Implements<core::TKemoLibInterfacedObject, IMojDokument> {
 public:
  // A null window makes a working copy that belongs to no window.
  explicit TMojDokument(TDocumentsForm* AMainForm) : FMainForm(AMainForm) {}

  // Shares data and definition; the window stays this object's own.
  void Assign(const TMojDokument& Source);
  TDocumentsForm* MainForm() const { return FMainForm; }

  IntfPtr<docview::IGorv5DaneDokumentu> GetDaneDokumentu() override { return FDaneDokumentu; }
  IntfPtr<docview::IGorv5DefinicjaFormularza> GetDefFormul() override { return FDefFormul; }
  bool GetDeleted() override { return FDeleted; }
  QString GetShortCaption() override;
  QString GetUserCaption() override;
  void SetUserCaption(const QString& Value) override;
  void SetDaneDokumentu(docview::IGorv5DaneDokumentu* Value) override { FDaneDokumentu = Value; }
  void SetDefFormul(docview::IGorv5DefinicjaFormularza* Value) override { FDefFormul = Value; }
  void SetDeleted(bool Value) override { FDeleted = Value; }
  void SetTestOnly(bool Value) override { FTestOnly = Value; }
  bool GetTestOnly() override { return FTestOnly; }
  void SetFormatOnly(bool Value) override { FFormatOnly = Value; }
  bool GetFormatOnly() override { return FFormatOnly; }

 protected:
  // Writes the form specification when the program was asked for it.
  ~TMojDokument() override;

 private:
  IntfPtr<docview::IGorv5DaneDokumentu> FDaneDokumentu;
  IntfPtr<docview::IGorv5DefinicjaFormularza> FDefFormul;
  TDocumentsForm* FMainForm = nullptr;
  bool FDeleted = false;
  bool FTestOnly = false;
  bool FFormatOnly = false;
};

// A new document of `AMainForm` (null for a working copy) holding `data`
// and `definition`.
IntfPtr<TMojDokument> NewMojDokument(TDocumentsForm* AMainForm, docview::IGorv5DaneDokumentu* data,
                                     docview::IGorv5DefinicjaFormularza* definition);

}  // namespace blankor::shell
