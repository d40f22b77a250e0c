#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/backend_client.h"
#include "server/account_service.h"

// The account service's reading of request fields, its tokens, and the replies and refusals it
// sends. A field that is missing, of the wrong type or out of bounds throws a `Refusal`.
namespace Server {

inline constexpr std::size_t kTokenBytes = 32;
inline constexpr std::size_t kMaxEmailBytes = 254;
inline constexpr std::size_t kMaxNameBytes = 128;  // statistic names, item identifiers, keys
inline constexpr std::size_t kMaxListEntries = 1000;

// A refusal that ends a call: its HTTP status, code and message.
struct Refusal {
  int status;
  Engine::BackendErrorCode code;
  std::string message;
};

AccountReply Reply(const nlohmann::json& body);
AccountReply ReplyOf(const Refusal& refusal);
Refusal BadRequest(std::string message = "The request is not understood.");

// `bytes` random bytes as lower-case hex.
std::string RandomHex(std::size_t bytes);
// Tokens are long and random, so a plain hash keeps them as safe as a slow one would.
std::string TokenHash(std::string_view token);
// Whether the text is a token as `RandomHex(kTokenBytes)` makes them.
bool IsHexToken(std::string_view token);
std::size_t Utf16Units(const std::string& text);
std::int64_t ClampToInt32(std::int64_t value);

// Text of a field, or a refusal when it is missing or not text within its bounds.
std::string TextField(const nlohmann::json& body, const char* key, std::size_t maxBytes);
// A trimmed, lower-case address with one "@" inside it and nothing that could break a mail header.
std::string EmailField(const nlohmann::json& body);
// The optional "keys" list of names.
std::vector<std::string> KeysField(const nlohmann::json& body);
// {"name", "value"} entries with 32-bit values.
std::vector<std::pair<std::string, std::int32_t>> NamedValues(const nlohmann::json& list);

std::string HtmlPage(std::string_view title, std::string_view content);
// The value of `name` in a query or form text (a=1&b=2), decoded; empty when absent or malformed.
std::string FormValue(std::string_view form, std::string_view name);

}  // namespace Server
