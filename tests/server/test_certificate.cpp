/*
 * Makes a new P-256 key and a certificate signed with that same key, then writes both as PEM
 * files. OpenSSL objects and files sit in owning pointers, so they are released even when Check
 * throws. The certificate is filled in completely before it is signed, because the signature
 * covers its fields.
 */
#include "server/test_certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

constexpr long kValidSeconds = 24L * 3600;

// Turns a C release function into a stateless deleter type for unique_ptr.
template <auto Free>
struct Freer {
  template <typename T>
  void operator()(T* pointer) const {
    Free(pointer);
  }
};

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("making the test certificate: ") + what);
}

void WritePem(const std::filesystem::path& path, const auto& write) {
  std::unique_ptr<FILE, Freer<&std::fclose>> file(std::fopen(path.c_str(), "w"));
  Check(file != nullptr, "opening a file");
  // OpenSSL's PEM writers return 1 on success.
  Check(write(file.get()) == 1, "writing PEM");
}

}  // namespace

void WriteTestCertificate(const std::filesystem::path& folder) {
  std::unique_ptr<EVP_PKEY, Freer<&EVP_PKEY_free>> key(
      EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  Check(key != nullptr, "the key");
  std::unique_ptr<X509, Freer<&X509_free>> certificate(X509_new());
  // The version field counts from zero: 2 means X.509 v3, which extensions require.
  X509_set_version(certificate.get(), 2);
  // Self-signed and trusted by name: its serial number tells nothing.
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
  // Starting a minute ago tolerates a clock slightly behind.
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -60);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), kValidSeconds);
  X509_set_pubkey(certificate.get(), key.get());
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  X509_set_issuer_name(certificate.get(), name);
  X509V3_CTX context;
  X509V3_set_ctx(&context, certificate.get(), certificate.get(), nullptr, nullptr, 0);
  // Clients match the host against these names, and an IP address needs an entry of its own kind.
  std::unique_ptr<X509_EXTENSION, Freer<&X509_EXTENSION_free>> names(
      X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"));
  Check(names != nullptr, "the names");
  // Adds a copy, so `names` still frees its own.
  X509_add_ext(certificate.get(), names.get(), -1);
  Check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signing");
  WritePem(folder / "certificate.pem",
           [&](FILE* file) { return PEM_write_X509(file, certificate.get()); });
  WritePem(folder / "key.pem", [&](FILE* file) {
    // Without a cipher the key is written unencrypted, so reading it takes no passphrase.
    return PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
}
