// The product's web site: the README the build copies into the program
// folder, opened in the desktop's default application. Every way of opening
// it (the required-file message, the tray panel's "Doumi官网") goes through
// one replaceable opener. UI thread.
#pragma once

#include <functional>
#include <string>

// The README's path in the program folder, as GB18030 text for messages.
std::string web_site_address();

// Opens a file or address (UTF-8); false when it could not be handed on.
using AddressOpener = std::function<bool(const std::string& target)>;
// Empty restores the real opener.
void set_address_opener(AddressOpener opener);
bool open_web_site();

// The real opener: xdg-open with the target as its one argument, no shell.
// The child is reaped on a worker; a failure to start it or a non-zero exit
// is traced ("Open" = "NO,xdg-open").
bool open_with_desktop(const std::string& target);
