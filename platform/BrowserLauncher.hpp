#pragma once

#include <string>

/// Opens an address in the user's default browser with xdg-open, started without a shell and
/// without waiting for it. False when the opener could not be started; a browser that fails
/// later is not noticed.
bool openInBrowser(const std::string& address);
