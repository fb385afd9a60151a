// Percent-encoding of URL parts (RFC 3986): what the catalogue requests send
// and the service and file URIs carry. Bytes pass through as they are, so the
// caller chooses the text's encoding. Pure, any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Every byte but the unreserved ASCII ones (letters, digits, "-_.~") and
// those in `also_kept` as %XX in upper-case hex, whatever the locale.
std::string percent_encoded(std::string_view bytes, std::string_view also_kept = {});

// 0-15 for a hex digit of either case, -1 for any other character.
int hex_digit_value(char c);

// %XX escapes (either case) decoded and, when asked, '+' read as a space;
// nothing for a '%' without two hex digits after it.
std::optional<std::string> percent_decoded(std::string_view text, bool plus_is_space = false);

}  // namespace platform
