/*
 * Gives callers one shared options object, made with its defaults on first use.
 */
#include "shell/viewer/viewer_options.h"

namespace blankor::shell {

TViewerOptions& ViewerOptions() {
  static TViewerOptions options;
  return options;
}

}  // namespace blankor::shell
