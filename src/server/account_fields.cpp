/*
 * Checks and converts what a request carries, and builds the replies to it. The field readers
 * throw a Refusal at the first broken bound, and ReplyOf turns a refusal into the JSON error body,
 * so callers need no error paths of their own. RandomHex makes tokens and TokenHash their digests,
 * both written as hex by Hex. FormValue reports malformed text by an empty result instead of
 * throwing.
 */
#include "server/account_fields.h"

#include <fmt/format.h>
#include <sodium.h>
#include <utf8.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace Server {

namespace {

using json = nlohmann::json;
using Code = Engine::BackendErrorCode;

// sodium_bin2hex also writes a terminating zero, so the buffer has one character more than the
// digits, dropped at the end: 32 bytes need 65 characters and give 64.
std::string Hex(const unsigned char* bytes, std::size_t size) {
  std::string text(size * 2 + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), bytes, size);
  text.pop_back();
  return text;
}

}  // namespace

AccountReply Reply(const json& body) {
  return {200, body.dump(), "application/json"};
}

AccountReply ReplyOf(const Refusal& refusal) {
  json body = {{"error", {{"code", static_cast<int>(refusal.code)}, {"message", refusal.message}}}};
  return {refusal.status, body.dump(), "application/json"};
}

Refusal BadRequest(std::string message) {
  return {400, Code::BadRequest, std::move(message)};
}

std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  randombytes_buf(buffer.data(), buffer.size());
  return Hex(buffer.data(), buffer.size());
}

std::string TokenHash(std::string_view token) {
  // An unkeyed hash of 32 bytes, so 64 hex digits. The same token gives the same text, which lets
  // the hash serve as a lookup key.
  unsigned char hash[crypto_generichash_BYTES];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  return Hex(hash, sizeof hash);
}

std::size_t Utf16Units(const std::string& text) {
  // A character beyond U+FFFF counts as 2. The conversion throws on invalid UTF-8, so the text
  // must be validated first.
  return utf8::utf8to16(text).size();
}

bool IsHexToken(std::string_view token) {
  return token.size() == kTokenBytes * 2 && std::all_of(token.begin(), token.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string TextField(const json& body, const char* key, std::size_t maxBytes) {
  // The const operator[] must not be asked for a missing key, so contains comes first; it is also
  // false when body is no object.
  if (!body.contains(key) || !body[key].is_string()) throw BadRequest();
  std::string text = body[key].get<std::string>();
  if (text.size() > maxBytes || !utf8::is_valid(text.begin(), text.end())) throw BadRequest();
  return text;
}

std::string EmailField(const json& body) {
  std::string email = TextField(body, "email", kMaxEmailBytes);
  auto first = email.find_first_not_of(' ');
  auto last = email.find_last_not_of(' ');
  // Text of spaces alone becomes empty and is refused below for want of an "@".
  email = first == std::string::npos ? "" : email.substr(first, last - first + 1);
  std::transform(email.begin(), email.end(), email.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  auto at = email.find('@');
  bool plain = std::none_of(email.begin(), email.end(), [](char c) {
    // The cast keeps bytes from 0x80 up, negative in a signed char, from counting as control
    // characters.
    return static_cast<unsigned char>(c) <= ' ' || c == '<' || c == '>' || c == ',' || c == '"';
  });
  if (!plain || at == std::string::npos || at == 0 || at + 1 == email.size() ||
      email.find('@', at + 1) != std::string::npos || email.front() == '-') {
    throw Refusal{400, Code::BadRequest, "That is not an e-mail address."};
  }
  return email;
}

std::vector<std::string> KeysField(const json& body) {
  std::vector<std::string> keys;
  // Without a list the result is empty, which the data readers take as all keys and the removal as
  // none.
  if (!body.contains("keys")) return keys;
  if (!body["keys"].is_array() || body["keys"].size() > kMaxListEntries) throw BadRequest();
  for (const auto& key : body["keys"]) {
    if (!key.is_string() || key.get<std::string>().size() > kMaxNameBytes) throw BadRequest();
    keys.push_back(key.get<std::string>());
  }
  return keys;
}

std::vector<std::pair<std::string, std::int32_t>> NamedValues(const json& list) {
  if (!list.is_array() || list.size() > kMaxListEntries) throw BadRequest();
  std::vector<std::pair<std::string, std::int32_t>> values;
  for (const auto& entry : list) {
    if (!entry.is_object() || !entry.contains("value") || !entry["value"].is_number_integer()) {
      throw BadRequest();
    }
    std::string name = TextField(entry, "name", kMaxNameBytes);
    // Read as 64 bits, so that 2147483648 is refused and does not wrap to a negative number.
    auto value = entry["value"].get<std::int64_t>();
    if (name.empty() || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
      throw BadRequest();
    }
    values.emplace_back(std::move(name), static_cast<std::int32_t>(value));
  }
  return values;
}

std::int64_t ClampToInt32(std::int64_t value) {
  return std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
}

std::string HtmlPage(std::string_view title, std::string_view content) {
  // Both texts go in as they are, so the caller must pass finished HTML.
  return fmt::format(
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>{0}</title></head>\n"
      "<body style=\"font-family:sans-serif;max-width:30em;margin:3em auto\">\n<h1>{0}</h1>\n{1}\n"
      "</body></html>\n",
      title, content);
}

std::string FormValue(std::string_view form, std::string_view name) {
  while (!form.empty()) {
    auto end = form.find('&');
    std::string_view pair = form.substr(0, end);
    form = end == std::string_view::npos ? std::string_view() : form.substr(end + 1);
    auto equals = pair.find('=');
    // The first pair with the name decides; later ones of the same name are not looked at.
    if (equals == std::string_view::npos || pair.substr(0, equals) != name) continue;
    std::string_view raw = pair.substr(equals + 1);
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '+') {
        value += ' ';
      } else if (raw[i] == '%' && i + 2 < raw.size()) {
        // Exactly two hex digits: no sign, no space.
        unsigned byte = 0;
        const char* digits = raw.data() + i + 1;
        const auto [stop, error] = std::from_chars(digits, digits + 2, byte, 16);
        if (error != std::errc() || stop != digits + 2) return {};
        value += static_cast<char>(byte);
        i += 2;
      } else {
        // A "%" with fewer than two characters after it lands here and stays as it is: "5%" gives
        // "5%".
        value += raw[i];
      }
    }
    return value;
  }
  return {};
}

}  // namespace Server
