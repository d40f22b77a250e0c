/*
 * Keeps credentials in the Secret Service through libsecret's blocking password calls. Connect()
 * probes for the service and creates the object when it answers; Get(), Set() and Erase() then
 * find an item by the schema and its "key" attribute. A failure arrives as a GError, which
 * Report() logs and frees.
 */
#include "platform/storage/desktop_keyring.h"

#include <libsecret/secret.h>
#include <sodium.h>

#include <string>

#include "platform/base/log.h"

namespace Engine {

namespace {

// The entry with the null name ends the attribute list.
const SecretSchema kSchema = {
    .name = "org.tallowen.Credential",
    .flags = SECRET_SCHEMA_NONE,
    .attributes = {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                   {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
    .reserved = 0,
    .reserved1 = nullptr,
    .reserved2 = nullptr,
    .reserved3 = nullptr,
    .reserved4 = nullptr,
    .reserved5 = nullptr,
    .reserved6 = nullptr,
    .reserved7 = nullptr,
};

// Logs a keyring failure by its message, which never holds the secret.
void Report(std::string_view action, std::string_view key, GError* error) {
  Log::Warning("The keyring could not {} the credential \"{}\": {}", action, key,
               error ? error->message : "no answer");
  // Report() takes over the error, so callers must not use it after the call.
  if (error) g_error_free(error);
}

}  // namespace

std::unique_ptr<DesktopKeyring> DesktopKeyring::Connect() {
  GError* error = nullptr;
  // Opening a session makes a call to the service, so an absent service shows here.
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (!service) {
    Log::Info("No desktop keyring answers ({}); credentials go to a sealed file",
              error ? error->message : "no answer");
    if (error) g_error_free(error);
    return nullptr;
  }
  // The handle served to prove that the service answers; the password calls below take none.
  g_object_unref(service);
  Log::Info("Credentials are kept in the desktop keyring");
  // The constructor is private, so std::make_unique could not reach it.
  return std::unique_ptr<DesktopKeyring>(new DesktopKeyring());
}

std::optional<std::string> DesktopKeyring::Get(std::string_view key) {
  GError* error = nullptr;
  // The view need not end in a null character, which the C call requires, hence the copy.
  std::string name(key);
  gchar* secret = secret_password_lookup_sync(&kSchema, nullptr, &error, "key", name.c_str(),
                                              static_cast<char*>(nullptr));
  if (error) {
    Report("read", key, error);
    return std::nullopt;
  }
  // Null without an error means that no item has this key, which is no failure and is not logged.
  if (!secret) return std::nullopt;
  std::string result(secret);
  // libsecret owns the format of this buffer: it must go back through its own function, after the
  // copy is made.
  secret_password_free(secret);
  return result;
}

bool DesktopKeyring::Set(std::string_view key, std::string_view secret) {
  GError* error = nullptr;
  std::string name(key);
  std::string value(secret);
  std::string label = "Tallowen: " + name;
  gboolean stored =
      secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(),
                                 nullptr, &error, "key", name.c_str(), static_cast<char*>(nullptr));
  // Wipes the local copy on success and failure alike, before either return.
  sodium_memzero(value.data(), value.size());
  if (!stored || error) {
    Report("store", key, error);
    return false;
  }
  return true;
}

bool DesktopKeyring::Erase(std::string_view key) {
  GError* error = nullptr;
  std::string name(key);
  // The result is ignored on purpose: it is false when nothing matched, and an absent key counts
  // as erased. An error is what makes this fail.
  secret_password_clear_sync(&kSchema, nullptr, &error, "key", name.c_str(),
                             static_cast<char*>(nullptr));
  if (error) {
    Report("erase", key, error);
    return false;
  }
  return true;
}

}  // namespace Engine
