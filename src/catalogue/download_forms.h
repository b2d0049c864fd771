// The download of module files from the forms server: one file with the
// form it belongs to, and the list whose progress goes to a download
// progress object.
#pragma once

#include <algorithm>

#include <QString>

#include <blankor/intf_ptr.h>

#include "catalogue/forms_xjq_man_intf.h"
#include "core/net/download_files.h"

namespace blankor::modules {

class TPelvor_DownloadForm
    : public core::Implements<core::TKemoLIBDownloadFile, IPelvor_DownloadForm> {
 public:
  TPelvor_DownloadForm(IFormParam_ver1_0* form, const QString& url, int64_t size,
                       const QString& destFileName)
      : Implements(url, size, destFileName), FForm(form) {}

  QString GetDestFileName() override { return TKemoLIBDownloadFile::GetDestFileName(); }
  bool GetDownloadIsEnd() override { return TKemoLIBDownloadFile::GetDownloadIsEnd(); }
  IntfPtr<core::IKemoLIBDownloadFilesError> GetLastError() override {
    return TKemoLIBDownloadFile::GetLastError();
  }
  int64_t GetProgressPosition() override { return TKemoLIBDownloadFile::GetProgressPosition(); }
  // What is known so far: an unknown size is asked from the server by the
  // thread that fetches the file, never by the user-interface thread, whose
  // progress window asks here.
  int64_t GetSize() override { return std::max<int64_t>(KnownSize(), 0); }
  QString GetURL() override { return TKemoLIBDownloadFile::GetURL(); }
  IntfPtr<IFormParam_ver1_0> GetForm() override { return FForm; }

 private:
  IntfPtr<IFormParam_ver1_0> FForm;
};

class TPelvor_DownloadForms
    : public core::Implements<core::TKemoLIBDownloadFiles, IPelvor_DownloadForms> {
 public:
  int32_t Add(IFormParam_ver1_0* Form, const QString& URL, int32_t FileSize,
              const QString& DestFileName) override;
  bool Download(bool Modal) override { return TKemoLIBDownloadFiles::Download(Modal); }
  bool GetFinished() override { return TKemoLIBDownloadFiles::GetFinished(); }
  int32_t GetFileCount() override { return TKemoLIBDownloadFiles::GetFileCount(); }
  IntfPtr<IPelvor_DownloadForm> GetForms(int32_t Index) override;
  IntfPtr<core::IKemoLIBDownloadFilesError> GetLastError() override {
    return TKemoLIBDownloadFiles::GetLastError();
  }
  int32_t GetMaxThreadCount() override { return TKemoLIBDownloadFiles::GetMaxThreadCount(); }
  int64_t GetProgressAll() override { return TKemoLIBDownloadFiles::GetProgressAll(); }
  int64_t GetSizeAll() override { return TKemoLIBDownloadFiles::GetSizeAll(); }
  void SetMaxThreadCount(int32_t value) override {
    TKemoLIBDownloadFiles::SetMaxThreadCount(value);
  }

  IPelvor_DownloadProgress* ProgressObject() const { return FOnProgress.get(); }
  // Held until the list goes: the manager that starts a download lets go of
  // the list when the download ends.
  void SetProgressObject(IPelvor_DownloadProgress* value) { FOnProgress = value; }

  void DoProgress(int32_t FileIndex, bool& BreakFile, bool& BreakAll) override;

 private:
  IntfPtr<IPelvor_DownloadProgress> FOnProgress;
};

}  // namespace blankor::modules
