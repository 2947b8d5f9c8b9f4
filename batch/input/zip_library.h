#pragma once

#include <zip.h>

#include "batch/input/library_lookup.h"

// The zip library (libzip), loaded when the first workbook is read rather
// than when the program starts: linked in, it and the libraries it brings
// (libcrypto, bzip2, zlib) made every start take twice as long. The
// types and constants come from its header as usual; the functions
// ZipArchive calls are looked up in the loaded library.
//
//   const zip_library::Loaded& zip = zip_library::archives();
//   if (!zip.error.empty()) throw WorkbookFault(zip.error);
//   zip.call.zip_discard(archive);
namespace batch::zip_library {

// The functions of libzip that ZipArchive calls.
struct Functions {
  decltype(&::zip_error_init) zip_error_init = nullptr;
  decltype(&::zip_error_fini) zip_error_fini = nullptr;
  decltype(&::zip_error_strerror) zip_error_strerror = nullptr;
  decltype(&::zip_source_buffer_create) zip_source_buffer_create = nullptr;
  decltype(&::zip_source_free) zip_source_free = nullptr;
  decltype(&::zip_open_from_source) zip_open_from_source = nullptr;
  decltype(&::zip_discard) zip_discard = nullptr;
  decltype(&::zip_strerror) zip_strerror = nullptr;
  decltype(&::zip_name_locate) zip_name_locate = nullptr;
  decltype(&::zip_stat_init) zip_stat_init = nullptr;
  decltype(&::zip_stat_index) zip_stat_index = nullptr;
  decltype(&::zip_fopen_index) zip_fopen_index = nullptr;
  decltype(&::zip_fread) zip_fread = nullptr;
  decltype(&::zip_fclose) zip_fclose = nullptr;
  decltype(&::zip_file_strerror) zip_file_strerror = nullptr;
};

using Loaded = LoadedLibrary<Functions>;

// Loads the library of that file name (kept loaded for the program's life)
// and looks up every function.
Loaded load(const char* fileName);

// Debian's libzip.so.4 (package libzip4), loaded on the first call and kept
// (thread-safe).
const Loaded& archives();

}  // namespace batch::zip_library
