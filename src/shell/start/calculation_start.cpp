/*
 * Points the calculation module at the program's DLLs folder before starting it, and clears that
 * setting only once the module has shut down.
 */
#include "shell/start/calculation_start.h"

#include <QDir>

#include "calc/links/outside_procedures.h"

using namespace Qt::StringLiterals;

namespace blankor::shell {

void StartCalculation(const QString& ProgramDir) {
  calc::TGlobalRec::Instance().SetConfiguredFolder(QDir(ProgramDir).filePath(u"DLLs"_s));
  calc::StartCalculationUnit();
}

void ShutDownCalculation() {
  calc::ShutDownCalculationUnit();
  calc::TGlobalRec::Instance().SetConfiguredFolder(QString());
}

}  // namespace blankor::shell
