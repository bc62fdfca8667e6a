// libcups, loaded the first time a CUPS function is needed. Linking it would load its 28
// dependencies (gnutls, krb5, avahi, …) into every start of kelm, though only kelm print asks
// CUPS anything. The functions keep the signatures of <cups/cups.h>.
#pragma once

#include <cups/cups.h>

namespace kelm::printing {

struct CupsLibrary {
  decltype(&::cupsAddOption) cupsAddOption;
  decltype(&::cupsCreateJob) cupsCreateJob;
  decltype(&::cupsDoRequest) cupsDoRequest;
  decltype(&::cupsEncryption) cupsEncryption;
  decltype(&::cupsFinishDocument) cupsFinishDocument;
  decltype(&::cupsFreeOptions) cupsFreeOptions;
  decltype(&::cupsLastError) cupsLastError;
  decltype(&::cupsLastErrorString) cupsLastErrorString;
  decltype(&::cupsServer) cupsServer;
  decltype(&::cupsStartDocument) cupsStartDocument;
  decltype(&::cupsWriteRequestData) cupsWriteRequestData;
  decltype(&::httpClose) httpClose;
  decltype(&::httpConnect2) httpConnect2;
  decltype(&::httpSetTimeout) httpSetTimeout;
  decltype(&::ippAddStrings) ippAddStrings;
  decltype(&::ippDelete) ippDelete;
  decltype(&::ippErrorString) ippErrorString;
  decltype(&::ippFindAttribute) ippFindAttribute;
  decltype(&::ippFirstAttribute) ippFirstAttribute;
  decltype(&::ippGetBoolean) ippGetBoolean;
  decltype(&::ippGetCount) ippGetCount;
  decltype(&::ippGetGroupTag) ippGetGroupTag;
  decltype(&::ippGetInteger) ippGetInteger;
  decltype(&::ippGetName) ippGetName;
  decltype(&::ippGetResolution) ippGetResolution;
  decltype(&::ippGetString) ippGetString;
  decltype(&::ippNewRequest) ippNewRequest;
  decltype(&::ippNextAttribute) ippNextAttribute;
  decltype(&::ippPort) ippPort;
};

// The functions of libcups.so.2, loaded on the first call and kept for the life of the process.
// Throws PrintError ("cannot load the CUPS library libcups.so.2: …") when the library or one of
// the functions is missing; the next call tries again.
const CupsLibrary& cupsLibrary();

}  // namespace kelm::printing
