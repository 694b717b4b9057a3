// SHA-256 through OpenSSL's digest interface.
#include "tools/print/file_checksum.h"

#include <openssl/evp.h>

#include <stdexcept>

// Hashes the bytes in one OpenSSL call and spells the digest in hexadecimal, throwing when OpenSSL
// reports failure.
std::string sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("the SHA-256 digest failed");
  }
  static const char hexDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int k = 0; k < length; ++k) {
    // High half first, so 0x0A gives 0a and keeps its zero.
    hex += hexDigits[digest[k] >> 4];
    hex += hexDigits[digest[k] & 0xF];
  }
  return hex;
}
