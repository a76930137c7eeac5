// Contact texts with their phone numbers and e-mail addresses as links (tel: and mailto:), so that a
// visitor's phone dials or writes with one tap.
#pragma once

#include <string>

namespace web {

// text as htmlLines makes it, with each e-mail address a mailto: link and each phone number a tel:
// link: digits with blanks, hyphens, dots or parentheses between them, seven or more after a "+", nine
// or more without (fewer are more often dates, years or house numbers).
std::string htmlContactLines(const std::string& text);

}  // namespace web
