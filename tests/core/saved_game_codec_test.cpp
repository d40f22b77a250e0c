/*
 * Checks that Zip turns text into base64 of an LZF block and that UnZip reverses it or returns
 * nothing. The format is verified with libsodium and liblzf directly, so a matching mistake in
 * both functions would still show. Damaged and oversized inputs must fail quickly with one log
 * entry.
 */
#include "core/saved_game_codec.h"

#include <gtest/gtest.h>
#include <lzf.h>
#include <sodium.h>

#include <chrono>

#include "core/typed_json.h"
#include "platform/storage/log_capture.h"

namespace Tallowen {
namespace {

// The length macro counts the closing zero byte, which is cut off at the end: 4 bytes give 9,
// leaving 8 characters.
std::string Base64(std::string_view bytes) {
  std::string encoded(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL),
                      '\0');
  sodium_bin2base64(encoded.data(), encoded.size(),
                    reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  encoded.resize(encoded.size() - 1);
  return encoded;
}

TEST(SavedGameCodec, IsBase64OfARawLzfBlockOfTheText) {
  // Forty equal cards make the text repetitive enough to shrink, which the length comparison below
  // depends on.
  std::string text = ObjectToJson(ValueMap{{"hand", TextList(40, "10H")}, {"seat", 1}});
  std::string zipped = Zip(text);
  EXPECT_EQ(zipped.size() % 4, 0u);
  EXPECT_EQ(
      zipped.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
      std::string::npos);
  // Decoded by hand: the bytes are one LZF block with no header, expanding to exactly the text.
  std::string packed(zipped.size(), '\0');
  std::size_t length = 0;
  // With no ignored characters and no end pointer, decoding fails unless the whole text is valid
  // base64.
  ASSERT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(packed.data()), packed.size(),
                              zipped.data(), zipped.size(), nullptr, &length, nullptr,
                              sodium_base64_VARIANT_ORIGINAL),
            0);
  std::string expanded(text.size(), '\0');
  // The output buffer is exactly as long as the text; a longer expansion would not fit and would
  // return 0.
  EXPECT_EQ(lzf_decompress(packed.data(), static_cast<unsigned>(length), expanded.data(),
                           static_cast<unsigned>(expanded.size())),
            text.size());
  EXPECT_EQ(expanded, text);
  EXPECT_LT(length, text.size());

  EXPECT_EQ(UnZip(zipped), text);
  EXPECT_EQ(Zip(""), "");
  EXPECT_EQ(UnZip(""), "");
}

TEST(SavedGameCodec, ABlockThatExpandsManyTimesItsSizeStillReads) {
  // The block does not record its expanded size, so UnZip cannot rely on a small multiple of the
  // input length.
  std::string text(1 << 20, 'x');
  std::string zipped = Zip(text);
  EXPECT_LT(zipped.size() * 20, text.size());
  EXPECT_EQ(UnZip(zipped), text);
}

TEST(SavedGameCodec, BadInputIsLoggedOnceAndGivesNothing) {
  // The first four are malformed base64. The next two decode, but their bytes are not a complete
  // LZF block.
  const std::string cases[] = {
      "%%%%",
      "QUJD\n",
      "QQ",
      "QUJD====",
      Base64("\xff\xff\xff\xff"),
      Base64(std::string(1, '\x40')),
      // Over the size allowed: refused after a bounded number of doublings.
      Zip(std::string(kMaxSavedGameBytes + 1, 'a')),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 20));
    // A new capture per case makes the count of one apply to that input alone.
    Engine::LogCapture log;
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(UnZip(text), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(log.Count("Reading the saved game"), 1);
  }
  // The limit itself is allowed; one byte more was refused above.
  EXPECT_EQ(UnZip(Zip(std::string(kMaxSavedGameBytes, 'a')))->size(), kMaxSavedGameBytes);
}

TEST(SavedGameCodec, BytesThatAreNotUtf8ComeBackAsReplacementCharacters) {
  // The lone byte ff becomes the three bytes of U+FFFD, so 3 bytes come back as 5. The literals
  // are split because a "b" directly after \xff would be read as another hex digit.
  EXPECT_EQ(UnZip(Zip("a\xff"
                      "b")),
            "a\xEF\xBF\xBD"
            "b");
}

}  // namespace
}  // namespace Tallowen
