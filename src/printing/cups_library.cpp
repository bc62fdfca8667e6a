/*
 * Loads libcups at run time with dlopen and fills a CupsLibrary with the address of each function
 * the printing code calls. cupsLibrary keeps the result in a function-local static. When load
 * throws, the static stays uninitialised and the next call runs load again, so a failed load is
 * retried rather than remembered.
 */
#include "printing/cups_library.h"

#include <dlfcn.h>

#include <string>

#include "printing/print_error.h"

namespace kelm::printing {
namespace {

constexpr const char* kLibraryName = "libcups.so.2";

// dlerror describes the last failed dlopen or dlsym, which is the call that just failed.
PrintError loadError() {
  const char* reason = dlerror();
  return PrintError(std::string("cannot load the CUPS library ") + kLibraryName + ": " +
                    (reason == nullptr ? "unknown reason" : reason));
}

template <typename Function>
void resolve(void* library, const char* name, Function*& slot) {
  // A missing symbol fails the whole load, so a returned CupsLibrary has no null function pointer.
  void* address = dlsym(library, name);
  if (address == nullptr) {
    const PrintError error = loadError();
    dlclose(library);  // incomplete: the next call loads it afresh
    throw error;
  }
  slot = reinterpret_cast<Function*>(address);
}

CupsLibrary load() {
  // Never closed: the functions are called until the process ends.
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw loadError();
  // Value-initialised, so every slot is null until it is resolved.
  CupsLibrary cups{};
// The macro uses one name as both the symbol string and the slot, so the two cannot drift apart.
#define KELM_RESOLVE(name) resolve(library, #name, cups.name)
  KELM_RESOLVE(cupsAddOption);
  KELM_RESOLVE(cupsCreateJob);
  KELM_RESOLVE(cupsDoRequest);
  KELM_RESOLVE(cupsEncryption);
  KELM_RESOLVE(cupsFinishDocument);
  KELM_RESOLVE(cupsFreeOptions);
  KELM_RESOLVE(cupsLastError);
  KELM_RESOLVE(cupsLastErrorString);
  KELM_RESOLVE(cupsServer);
  KELM_RESOLVE(cupsStartDocument);
  KELM_RESOLVE(cupsWriteRequestData);
  KELM_RESOLVE(httpClose);
  KELM_RESOLVE(httpConnect2);
  KELM_RESOLVE(httpSetTimeout);
  KELM_RESOLVE(ippAddStrings);
  KELM_RESOLVE(ippDelete);
  KELM_RESOLVE(ippErrorString);
  KELM_RESOLVE(ippFindAttribute);
  KELM_RESOLVE(ippFirstAttribute);
  KELM_RESOLVE(ippGetBoolean);
  KELM_RESOLVE(ippGetCount);
  KELM_RESOLVE(ippGetGroupTag);
  KELM_RESOLVE(ippGetInteger);
  KELM_RESOLVE(ippGetName);
  KELM_RESOLVE(ippGetResolution);
  KELM_RESOLVE(ippGetString);
  KELM_RESOLVE(ippNewRequest);
  KELM_RESOLVE(ippNextAttribute);
  KELM_RESOLVE(ippPort);
#undef KELM_RESOLVE
  return cups;
}

}  // namespace

const CupsLibrary& cupsLibrary() {
  static const CupsLibrary cups = load();
  return cups;
}

}  // namespace kelm::printing
