#pragma once

#include <string>

// A shared library of the workbook reader's, loaded when the first workbook
// is read rather than when the program starts, and its functions looked up
// by name: the first one missing is kept, for the fault that says so; and
// the functions so found, or why they are not.
//
//   LibraryLookup lookup("libzip.so.4");
//   lookup.find("zip_fread", functions.zip_fread);
//   return lookup.loaded(functions, "libzip4");  // its error empty: all found
namespace batch {

// A library's functions (a struct of pointers, each null until found), or
// why workbooks cannot be read without them.
template <class Functions>
struct LoadedLibrary {
  Functions call;
  std::string error;  // empty: every function was found
};

class LibraryLookup {
 public:
  // Loads the library of that file name, kept loaded for the program's life.
  explicit LibraryLookup(const char* fileName);

  // Sets `into` to the function of that name, when the library is loaded
  // and has it; otherwise leaves it and notes the first name not found.
  template <class F>
  void find(const char* name, F& into) {
    if (library_ == nullptr || missing_ != nullptr) return;
    void* found = symbol(name);
    if (found == nullptr) {
      missing_ = name;
      return;
    }
    into = reinterpret_cast<F>(found);
  }

  // Why workbooks cannot be read, empty when the library is loaded and
  // every function looked up was found. `package`: Debian's package that
  // installs the library.
  std::string fault(const char* package) const;

  // The functions found, or none of them and the fault.
  template <class Functions>
  LoadedLibrary<Functions> loaded(const Functions& found, const char* package) const {
    LoadedLibrary<Functions> l{found, fault(package)};
    if (!l.error.empty()) l.call = Functions{};
    return l;
  }

 private:
  void* symbol(const char* name) const;
  const char* fileName_;
  void* library_;
  const char* missing_ = nullptr;
};

}  // namespace batch
