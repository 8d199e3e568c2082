/*
 * Hashes a byte string in one pass through OpenSSL's EVP interface and returns the raw digest by
 * value.
 */
#include "storage/sha384.hpp"

#include <memory>
#include <stdexcept>

#include <openssl/evp.h>

namespace vellix::storage {

Sha384Digest sha384(std::string_view bytes) {
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        &EVP_MD_CTX_free);
  Sha384Digest digest{};
  unsigned int length = 0;
  // The chain stops at the first failed step, so a null context never reaches OpenSSL and no
  // partial digest is returned.
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha384(), nullptr) != 1 ||
      EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1 || length != digest.size())
    throw std::runtime_error("SHA-384 digest failed");
  return digest;
}

}  // namespace vellix::storage
