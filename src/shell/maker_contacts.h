// The maker's addresses the program names: its web site (the About window,
// the page of a new version when the version list names none) and the
// support mailbox that failed version checks are reported to.
#pragma once

namespace blankor::shell {

inline constexpr char16_t kMakerName[] = u"Mervant";
inline constexpr char16_t kMakerAuthorName[] = u"Zespół programistów Mervant";
inline constexpr char16_t kMakerWebAddress[] = u"https://www.mervant.pl/";
inline constexpr char16_t kSupportMailAddress[] = u"pomoc@mervant.pl";

}  // namespace blankor::shell
