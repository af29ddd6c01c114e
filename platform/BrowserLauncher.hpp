#pragma once

#include "platform/Result.hpp"

#include <string>

/// Opens an address in the user's default browser with xdg-open, started without a shell and
/// without waiting for it. Fails, saying why, when the opener could not be started; a browser
/// that fails later is not noticed.
Result<> openInBrowser(const std::string& address);
