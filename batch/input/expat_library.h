#pragma once

#include <expat.h>

#include "batch/input/library_lookup.h"

// The XML parser's library (expat), loaded when the first workbook is read
// rather than when the program starts. The types and constants come from
// its header as usual; the functions XmlStream calls are looked up in the
// loaded library.
//
//   const expat_library::Loaded& expat = expat_library::parser();
//   if (!expat.error.empty()) throw WorkbookFault(expat.error);
//   expat.call.XML_ParserFree(parser);
namespace batch::expat_library {

// The functions of expat that XmlStream calls.
struct Functions {
  decltype(&::XML_ParserCreate) XML_ParserCreate = nullptr;
  decltype(&::XML_ParserCreateNS) XML_ParserCreateNS = nullptr;
  decltype(&::XML_ParserFree) XML_ParserFree = nullptr;
  decltype(&::XML_SetUserData) XML_SetUserData = nullptr;
  decltype(&::XML_SetElementHandler) XML_SetElementHandler = nullptr;
  decltype(&::XML_SetCharacterDataHandler) XML_SetCharacterDataHandler = nullptr;
  decltype(&::XML_SetStartDoctypeDeclHandler) XML_SetStartDoctypeDeclHandler = nullptr;
  decltype(&::XML_Parse) XML_Parse = nullptr;
  decltype(&::XML_StopParser) XML_StopParser = nullptr;
  decltype(&::XML_GetErrorCode) XML_GetErrorCode = nullptr;
  decltype(&::XML_ErrorString) XML_ErrorString = nullptr;
  decltype(&::XML_GetCurrentLineNumber) XML_GetCurrentLineNumber = nullptr;
};

using Loaded = LoadedLibrary<Functions>;

// Loads the library of that file name (kept loaded for the program's life)
// and looks up every function.
Loaded load(const char* fileName);

// Debian's libexpat.so.1 (package libexpat1), loaded on the first call and
// kept (thread-safe).
const Loaded& parser();

}  // namespace batch::expat_library
