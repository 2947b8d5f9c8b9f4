/*
 * Binds libcups at run time: each needed function is looked up by name into a table of typed
 * pointers, and callers test the error text before calling through it.
 */
#include "console/terminal/cups_library.h"

#include <dlfcn.h>

namespace console::cups_library {

namespace {

// Looks up one function; false when the library lacks it.
template <class F>
bool find(void* library, const char* name, F& into) {
  void* found = ::dlsym(library, name);
  if (found == nullptr) return false;
  into = reinterpret_cast<F>(found);
  return true;
}

}  // namespace

Loaded load(const char* fileName) {
  Loaded l;
  // RTLD_NOW resolves the library's own undefined functions here, so a broken dependency fails the
  // load instead of a later call.
  void* library = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    l.error = std::string("the spooler's library ") + fileName + " cannot be loaded";
    return l;
  }
  Functions& f = l.call;
  const char* missing = nullptr;
  const auto need = [&](const char* name, auto& into) {
    // After the first miss the remaining lookups are skipped, so the message names the earliest
    // one.
    if (missing == nullptr && !find(library, name, into)) missing = name;
  };
  need("cupsServer", f.cupsServer);
  need("ippPort", f.ippPort);
  need("cupsEncryption", f.cupsEncryption);
  need("httpConnect2", f.httpConnect2);
  need("httpReconnect2", f.httpReconnect2);
  need("httpError", f.httpError);
  need("httpClose", f.httpClose);
  need("cupsLastError", f.cupsLastError);
  need("cupsLastErrorString", f.cupsLastErrorString);
  need("cupsGetNamedDest", f.cupsGetNamedDest);
  need("cupsFreeDests", f.cupsFreeDests);
  need("cupsCopyDestInfo", f.cupsCopyDestInfo);
  need("cupsFreeDestInfo", f.cupsFreeDestInfo);
  need("cupsCreateDestJob", f.cupsCreateDestJob);
  need("cupsStartDestDocument", f.cupsStartDestDocument);
  need("cupsWriteRequestData", f.cupsWriteRequestData);
  need("cupsFinishDestDocument", f.cupsFinishDestDocument);
  need("cupsCancelDestJob", f.cupsCancelDestJob);
  if (missing != nullptr) {
    l.error = std::string("the spooler's library ") + fileName + " lacks " + missing;
    // Drops the pointers already found: if httpError is missing, the five before it go back to
    // null, so no half-filled table gets out.
    l.call = Functions{};
  }
  return l;
}

const Loaded& spooler() {
  // A failed load is kept too; later calls return the same error without trying again.
  static const Loaded loaded = load("libcups.so.2");
  return loaded;
}

}  // namespace console::cups_library
