/*
 * Fills a table of expat's functions by looking each one up by name in the library opened at run
 * time. parser() keeps one such table for the process, so a failed load is remembered too and not
 * tried again.
 */
#include "batch/input/expat_library.h"

namespace batch::expat_library {

Loaded load(const char* fileName) {
  LibraryLookup lookup(fileName);
  Functions f;
  lookup.find("XML_ParserCreate", f.XML_ParserCreate);
  lookup.find("XML_ParserCreateNS", f.XML_ParserCreateNS);
  lookup.find("XML_ParserFree", f.XML_ParserFree);
  lookup.find("XML_SetUserData", f.XML_SetUserData);
  lookup.find("XML_SetElementHandler", f.XML_SetElementHandler);
  lookup.find("XML_SetCharacterDataHandler", f.XML_SetCharacterDataHandler);
  lookup.find("XML_SetStartDoctypeDeclHandler", f.XML_SetStartDoctypeDeclHandler);
  lookup.find("XML_Parse", f.XML_Parse);
  lookup.find("XML_StopParser", f.XML_StopParser);
  lookup.find("XML_GetErrorCode", f.XML_GetErrorCode);
  lookup.find("XML_ErrorString", f.XML_ErrorString);
  lookup.find("XML_GetCurrentLineNumber", f.XML_GetCurrentLineNumber);
  // After a miss find() skips the lookups that follow, so the error names the first absent
  // function.
  return lookup.loaded(f, "libexpat1");
}

const Loaded& parser() {
  static const Loaded loaded = load("libexpat.so.1");
  return loaded;
}

}  // namespace batch::expat_library
