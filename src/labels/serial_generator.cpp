/*
 * Generates runs of unique random serials. checkSerialRequest bounds count and length, and refuses
 * a run whose guess chance (count divided by the alphabet size to the power of length) exceeds the
 * limit. generateSerials then fills one preallocated newline-separated string from a
 * CharacterSource, redrawing any serial already seen. CharacterSource rejection-samples bytes from
 * getrandom, so each character is uniform.
 */
#include "labels/serial_generator.h"

#include <sys/random.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "encoders/gs1_serial.h"
#include "models/errors.h"
#include "models/number_format.h"

namespace kelm {
namespace {

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kAlphanumeric =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Random bytes from the kernel's cryptographic source, never a seeded generator: getrandom(2)
// blocks only until the pool is first initialised and returns short reads for large requests.
void fillRandom(std::vector<unsigned char>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A short read only advances done; EINTR retries, and any other failure throws with errno.
    const ssize_t got = ::getrandom(bytes.data() + done, bytes.size() - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    done += static_cast<std::size_t>(got);
  }
}

// Uniform characters from random bytes: a byte at or past the largest multiple of the alphabet's
// size is discarded, so no character is likelier than another.
class CharacterSource {
 public:
  explicit CharacterSource(std::string_view alphabet)
      : alphabet_(alphabet), limit_(256 - 256 % alphabet.size()), pool_(1 << 16) {}

  char next() {
    for (;;) {
      if (used_ == pool_.size()) {
        fillRandom(pool_);
        used_ = 0;
      }
      const unsigned char byte = pool_[used_++];
      if (byte < limit_) return alphabet_[byte % alphabet_.size()];
    }
  }

 private:
  std::string_view alphabet_;
  unsigned limit_;
  std::vector<unsigned char> pool_;
  // Starting at the pool's size makes the first next() fill the pool before any byte is read.
  std::size_t used_ = 1 << 16;
};

}  // namespace

std::string_view alphabetCharacters(SerialAlphabet alphabet) {
  return alphabet == SerialAlphabet::Digits ? kDigits : kAlphanumeric;
}

long double guessChance(const SerialRequest& request) {
  const long double size = static_cast<long double>(alphabetCharacters(request.alphabet).size());
  // Example: 1,000,000 serials of 10 digits give 1e6 / 1e10 = 1e-4.
  return static_cast<long double>(request.count) /
         std::pow(size, static_cast<long double>(request.length));
}

std::string guessChanceText(long double chance) {
  // Zero and NaN both fail chance > 0 and read as none.
  if (!(chance > 0)) return "none";
  const long double odds = 1.0L / chance;
  // Below 10^15 the odds fit a long long and print whole, grouped by thousands; above that they
  // print in scientific form with one decimal.
  if (odds < 1.0e15L) return "1 in " + groupedThousands(std::llround(odds));
  char text[32];
  std::snprintf(text, sizeof text, "1 in %.1Le", odds);
  return text;
}

void checkSerialRequest(const SerialRequest& request) {
  if (request.count < 1 || request.count > kMaxGeneratedSerials) {
    throw ArgumentError("the count must be 1 to 1,000,000, got " + std::to_string(request.count),
                        "count", static_cast<std::int64_t>(request.count));
  }
  if (request.length < 1 || request.length > kMaxSerialCharacters) {
    throw ArgumentError("AI (21) serials hold 1 to 20 characters, got a length of " +
                            std::to_string(request.length),
                        "length", static_cast<std::int64_t>(request.length));
  }
  // Computed only after the length is known to be 1 to 20. The 10-digit example equals the limit
  // and passes, while 9 digits give 1e-3 and are refused.
  const long double chance = guessChance(request);
  if (chance > kMaxGuessChance) {
    throw ArgumentError("the chance of guessing a valid serial would be " +
                            guessChanceText(chance) +
                            ", above the most allowed, 1 in 10,000: use longer serials or the "
                            "alnum alphabet",
                        "length", static_cast<std::int64_t>(request.length));
  }
}

std::string generateSerials(const SerialRequest& request) {
  checkSerialRequest(request);
  const std::size_t length = request.length;
  const std::size_t stride = length + 1;
  // Prefilling with newlines leaves each serial's line end already in place at offset length of
  // its stride.
  std::string text(request.count * stride, '\n');
  // Views into `text`, which never reallocates, find a repeat; one is drawn again in its place.
  std::unordered_set<std::string_view> seen;
  seen.reserve(request.count);
  CharacterSource source(alphabetCharacters(request.alphabet));
  for (std::size_t i = 0; i < request.count; ++i) {
    char* serial = text.data() + i * stride;
    do {
      for (std::size_t k = 0; k < length; ++k) serial[k] = source.next();
    } while (!seen.insert(std::string_view(serial, length)).second);
  }
  return text;
}

}  // namespace kelm
