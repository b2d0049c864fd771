// The maker's addresses the program names: its web site (the About window,
// the page of a new version when the version list names none), the support
// mailbox that failed version checks are reported to, and the forum.
#pragma once

namespace blankor::shell {

inline constexpr char16_t kMakerName[] = u"Mervant";
inline constexpr char16_t kMakerAuthorName[] = u"Zespół programistów Mervant";
inline constexpr char16_t kMakerWebAddress[] = u"https://www.mervant.pl/";
inline constexpr char16_t kSupportMailAddress[] = u"pomoc@mervant.pl";
// The program forum; the page of a program is asked for by its symbol.
inline constexpr char16_t kForumWebAddress[] = u"https://forum.mervant.pl/";

// The page of the electronic-form program that sends the queue.
// The page that offers the e-filing program to install.
inline constexpr char16_t kOstrevoWebAddress[] = u"https://www.mervant.pl/ostrevo/";
inline constexpr char16_t kFerlinWebAddress[] = u"https://www.mervant.pl/ferlin/";

}  // namespace blankor::shell
