/*
 * Keeps, in their order, the parameters that IsSpecOutSwitch does not recognise; no check is made
 * that such files exist.
 */
#include "shell/start/program_arguments.h"

#include "shell/viewer/form_specification_file.h"

namespace blankor::shell {

QStringList FileNamesAmong(const QStringList& params) {
  QStringList fileNames;
  for (const QString& param : params)
    if (!IsSpecOutSwitch(param))
      fileNames.append(param);
  return fileNames;
}

}  // namespace blankor::shell
