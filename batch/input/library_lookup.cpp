/*
 * Opens a shared library at run time and turns a failed open or lookup into one message.
 */
#include "batch/input/library_lookup.h"

#include <dlfcn.h>

namespace batch {

LibraryLookup::LibraryLookup(const char* fileName)
    : fileName_(fileName), library_(::dlopen(fileName, RTLD_NOW | RTLD_LOCAL)) {}

void* LibraryLookup::symbol(const char* name) const {
  return ::dlsym(library_, name);
}

std::string LibraryLookup::fault(const char* package) const {
  const std::string head = std::string("cannot read workbooks: ") + fileName_;
  // Tested first, since without a library find() returns early and missing_ stays null.
  if (library_ == nullptr) return head + " is not installed (Debian's package " + package + ")";
  if (missing_ != nullptr) return head + " lacks " + missing_;
  return {};
}

}  // namespace batch
