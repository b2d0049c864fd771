// The stored profile texts of the print module: any profile text is read
// without an exception and what it gives is written and read back the same;
// any profile list text leaves a list whose own text reads back into the
// same list.
#include "fuzz_support.h"
#include "print/profiles/print_profiles.h"

using namespace blankor;
using namespace blankor::print;
using fuzz::Require;

namespace {

// Takes the same input bytes through two round trips, first as the text of one profile, then as
// the stored list of a TPrintProfiles object. For the list, ProfilesOf builds one object from the
// bytes and a second from the first one's ProfileListData. The two are then compared through
// Listed and the ID of the current profile.
void CheckProfileText(QByteArrayView data) {
  TProfileText text = ReadProfileText(data);
  if (text.PrintedLayers)
    for (const QString& symbol : *text.PrintedLayers)
      text.Layers.append({symbol, true});
  const QByteArray written = WriteProfileText(text);
  const TProfileText again = ReadProfileText(written);
  Require(again.Options == text.Options && again.PrinterID == text.PrinterID &&
              again.DriverID == text.DriverID && again.PrinterData == text.PrinterData,
          "a written profile text reads back the same", QString::fromLatin1(written));
}

// One line per profile in index order, so comparing two results also compares the number of
// profiles and their order.
QStringList Listed(const TPrintProfiles& profiles) {
  QStringList listed;
  for (qsizetype i = 0; i < profiles.Count(); ++i) {
    const TRProfileInfo& info = *profiles.GetRProfileInfo(i);
    listed.append(profiles.DisplayName(i) + u'|' + info.ID + u'|' + info.PrinterID + u'|' +
                  info.PrinterClass + QString::number(info.Hide));
  }
  return listed;
}

TPrintProfiles ProfilesOf(const QByteArray& list) {
  TPrintProfiles profiles;
  QByteArray stored = list;
  profiles.OnDataTransfer = [&stored](QObject*, const QString& id, QByteArray& data,
                                      TDataTransferType, TDataTransferAction action) {
    // Only loads are answered: the list's ID gets the input, any other ID gets empty data, and
    // other actions leave the data untouched.
    if (action == TDataTransferAction::dta_Load)
      data = id == kProfileListDataID ? stored : QByteArray();
  };
  // Two fixed printers with HP as the default, so the result does not depend on the printers of
  // the machine.
  profiles.OnGetInstalledPrinters = [](QString& defaultPrinter) {
    defaultPrinter = QStringLiteral("HP");
    return QStringList{QStringLiteral("HP"), QStringLiteral("Zebra")};
  };
  profiles.UpdatePrinters();
  // The callback refers to the local `stored`, which ends with this function, so it must be
  // cleared before the object is returned.
  profiles.OnDataTransfer = nullptr;
  return profiles;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::StartQt();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  const QByteArray text = input.RestBytes().toByteArray();
  CheckProfileText(text);
  const TPrintProfiles first = ProfilesOf(text);
  Require(first.ProfileIndex() >= 0, "a profile is current");
  const TPrintProfiles again = ProfilesOf(first.ProfileListData());
  Require(Listed(again) == Listed(first) && again.ProfileID() == first.ProfileID(),
          "a written profile list reads back the same list", Listed(first).join(u'\n'));
  return 0;
}
