#pragma once

#include <cups/cups.h>

#include <string>

// The print spooler's library (libcups), loaded when a page first goes to a
// queue rather than when the program starts: linked in, it and the twenty
// libraries it brings cost a start more than the rest of the program. The
// types and constants come from its header as usual; the functions the
// printer calls are looked up in the loaded library.
//
//   const cups_library::Loaded& cups = cups_library::spooler();
//   if (!cups.error.empty()) throw PrinterFault(name(), ": " + cups.error);
//   cups.call.httpClose(http);

namespace console::cups_library {

// The functions of libcups that the printer calls.
struct Functions {
  decltype(&::cupsServer) cupsServer = nullptr;
  decltype(&::ippPort) ippPort = nullptr;
  decltype(&::cupsEncryption) cupsEncryption = nullptr;
  decltype(&::httpConnect2) httpConnect2 = nullptr;
  decltype(&::httpReconnect2) httpReconnect2 = nullptr;
  decltype(&::httpError) httpError = nullptr;
  decltype(&::httpClose) httpClose = nullptr;
  decltype(&::cupsLastError) cupsLastError = nullptr;
  decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
  decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
  decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
  decltype(&::cupsCopyDestInfo) cupsCopyDestInfo = nullptr;
  decltype(&::cupsFreeDestInfo) cupsFreeDestInfo = nullptr;
  decltype(&::cupsCreateDestJob) cupsCreateDestJob = nullptr;
  decltype(&::cupsStartDestDocument) cupsStartDestDocument = nullptr;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
  decltype(&::cupsFinishDestDocument) cupsFinishDestDocument = nullptr;
  decltype(&::cupsCancelDestJob) cupsCancelDestJob = nullptr;
};

// A library loaded with its functions, or the reason it could not be (then
// `error` is the text that follows the printer's name in a printer fault).
struct Loaded {
  Functions call;
  std::string error;  // empty: every function was found
};

// Loads the library of that file name (kept loaded for the program's life)
// and looks up every function.
Loaded load(const char* fileName);

// Debian's libcups.so.2, loaded on the first call and kept (thread-safe).
const Loaded& spooler();

}  // namespace console::cups_library
