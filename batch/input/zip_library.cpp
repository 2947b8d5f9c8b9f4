/*
 * Fills a table of libzip function pointers by name from a library loaded at run time, and keeps
 * one such table for the whole program. archives gives load the file name and holds on to the
 * result.
 */
#include "batch/input/zip_library.h"

namespace batch::zip_library {

Loaded load(const char* fileName) {
  LibraryLookup lookup(fileName);
  Functions f;
  // The text is what gets looked up, and the compiler does not check it against the field beside
  // it, so the two must be changed together.
  lookup.find("zip_error_init", f.zip_error_init);
  lookup.find("zip_error_fini", f.zip_error_fini);
  lookup.find("zip_error_strerror", f.zip_error_strerror);
  lookup.find("zip_source_buffer_create", f.zip_source_buffer_create);
  lookup.find("zip_source_free", f.zip_source_free);
  lookup.find("zip_open_from_source", f.zip_open_from_source);
  lookup.find("zip_discard", f.zip_discard);
  lookup.find("zip_strerror", f.zip_strerror);
  lookup.find("zip_name_locate", f.zip_name_locate);
  lookup.find("zip_stat_init", f.zip_stat_init);
  lookup.find("zip_stat_index", f.zip_stat_index);
  lookup.find("zip_fopen_index", f.zip_fopen_index);
  lookup.find("zip_fread", f.zip_fread);
  lookup.find("zip_fclose", f.zip_fclose);
  lookup.find("zip_file_strerror", f.zip_file_strerror);
  return lookup.loaded(f, "libzip4");
}

const Loaded& archives() {
  static const Loaded loaded = load("libzip.so.4");
  return loaded;
}

}  // namespace batch::zip_library
