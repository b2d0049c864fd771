// One send of declarations to e-Deklaracje: which documents of the active
// pages viewer go and in which order, the send specification written for
// the sender module, the definitions handed to it, and how its answer flows
// back into the documents. TDocumentsForm::SendToEDeklaracje runs it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include <QString>
#include <QStringList>

#include <blankor/intf_ptr.h>
#include <blankor/outside_modules.h>

namespace blankor::calc {
class IPelvor_DataField;
class IPelvor_Doc;
}  // namespace blankor::calc

namespace blankor::docview {
class TFMDokument;
}

namespace blankor::shell {

class TDocumentsForm;

// The line of one data field ("p" + symbol + "=" + its values), or empty
// for a switch field and a symbol holding "~".
QString SendFieldLine(calc::IPelvor_DataField& Field);

// The field that takes the reference number of a send: the last data field
// whose default link is to the section "EDEKLARACJE" with the symbol
// "NRREF"; null when there is none.
IntfPtr<calc::IPelvor_DataField> FindNrRefField(calc::IPelvor_Doc& Doc);

// Whether the reference field takes the last IdRef of the answer, and
// which: the states end in "200" and both lists are as long; a failed send
// writes only over a value the field holds, and not "200".
bool NewReferenceNumber(const QString& States, const QString& IdRefs, bool SendResult,
                        const QString& CurrentValue, QString& Reference);

class TEDeklaracjeSend {
 public:
  struct TEntry {
    QString ID;
    QString FormSymbol;
    docview::TFMDokument* Document = nullptr;
  };

  TEDeklaracjeSend(TDocumentsForm& Form, IEFormXJQLibMain& Module);

  // Main documents of one pack on the viewer, by definition name and pack.
  void CountGroups(const std::vector<docview::TFMDokument*>& Documents);
  bool CollectForSending(docview::TFMDokument* Document);

  int32_t Written() const { return FWritten; }
  const std::vector<TEntry>& Collected() const { return FCollected; }
  // The warning about documents without a definition text; empty when
  // every document has one.
  QString MissingDefinitionsWarning() const;
  // The blocks written, closed by the section "[Formularze]".
  QString Specification() const;

 private:
  bool IsCollected(const QString& ID) const;
  void WriteSendSpecSections(docview::TFMDokument* Document, bool PackedVariant);
  bool ShouldWrite(calc::IPelvor_Doc& Doc) const;
  void WriteFields(calc::IPelvor_Doc& Doc);
  QString SendName(docview::TFMDokument& Document);
  bool HandOver(const QString& Name, const QString& Definition);
  void AddMissing(docview::TFMDokument& Document);
  QString GroupKey(calc::IPelvor_Doc& Doc) const;

  TDocumentsForm& FForm;
  IEFormXJQLibMain& FModule;
  std::vector<TEntry> FCollected;
  int32_t FWritten = 0;
  int32_t FMainWritten = 0;
  QStringList FLines;
  std::map<QString, int32_t> FSendNames;
  // Text of a document without a definition, with its engine document.
  std::map<QString, calc::IPelvor_Doc*> FMissing;
  std::set<QString> FHandedOver;
  std::map<QString, int32_t> FGroups;
  std::set<QString> FWrittenIDs;
};

}  // namespace blankor::shell
