#include "catalogue/manager_errors.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace blankor::modules {

QString LastErrorTexts(IMainFormXJQMan_ver1_0& manager) {
  QStringList lines;
  // Counted once: a later count drops the errors read so far and would
  // shift the rest under the index.
  const int32_t count = manager.LastErrorCount();
  for (int32_t index = 0; index < count; ++index)
    if (const IntfPtr<calc::IPelvor_Error> error = manager.GetLastErrors(index))
      lines << error->Text();
  return lines.join(u"\r\n"_s);
}

}  // namespace blankor::modules
