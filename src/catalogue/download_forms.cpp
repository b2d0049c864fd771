/*
 * Queues module files for download together with their forms, hands them back by index, and passes
 * progress on to the progress object, if one is set.
 */
#include "catalogue/download_forms.h"

namespace blankor::modules {

int32_t TPelvor_DownloadForms::Add(IFormParam_ver1_0* Form, const QString& URL, int32_t FileSize,
                                   const QString& DestFileName) {
  auto* file = core::New<TPelvor_DownloadForm>(Form, URL, FileSize, DestFileName);
  core::TKemoLIBInternetSettings settings;
  settings.SetAsString(GetInternetSettings());
  file->SetInternetSettings(&settings);
  return AddDownloadFile(file);
}

IntfPtr<IPelvor_DownloadForm> TPelvor_DownloadForms::GetForms(int32_t Index) {
  const IntfPtr<core::IKemoLIBDownloadFile> file = GetFiles(Index);
  IPelvor_DownloadForm* form = nullptr;
  if (file &&
      file->QueryInterface(IPelvor_DownloadForm::IID, reinterpret_cast<void**>(&form)) == S_OK) {
    // QueryInterface has already counted a reference; the pointer takes its own, so the first is
    // given back or the form would never be freed.
    IntfPtr<IPelvor_DownloadForm> result(form);
    form->_Release();
    return result;
  }
  return {};
}

void TPelvor_DownloadForms::DoProgress(int32_t FileIndex, bool& BreakFile, bool& BreakAll) {
  // The base list goes first; the progress object then gets the same flags and can still break off
  // the file or the whole download.
  TKemoLIBDownloadFiles::DoProgress(FileIndex, BreakFile, BreakAll);
  // Kept alive while it reports: it may let go of this list.
  const IntfPtr<IPelvor_DownloadProgress> progress = FOnProgress;
  if (progress)
    progress->DownloadWork(this, FileIndex, BreakFile, BreakAll);
}

}  // namespace blankor::modules
