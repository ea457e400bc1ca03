#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Block-cipher modes offered by the cipher functions.
enum class CipherMode { Ecb, Cbc };

// Symmetric ciphers over raw bytes, always with PKCS#7 padding. Encryption returns an empty
// optional only for a key or initialisation vector of the wrong size; decryption also for input
// that is not a whole number of blocks or whose padding is wrong (a wrong key usually shows here).

// AES-256 in CBC mode: a 32-byte key and a 16-byte initialisation vector.
std::optional<std::string> Aes256CbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain);
std::optional<std::string> Aes256CbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher);

// AES-256 in ECB mode: a 32-byte key and no initialisation vector. Equal plain blocks give equal
// cipher blocks, so use it only where a fixed, comparable token is wanted, never to hide data.
std::optional<std::string> Aes256EcbEncrypt(std::string_view key, std::string_view plain);
std::optional<std::string> Aes256EcbDecrypt(std::string_view key, std::string_view cipher);

// Triple DES (EDE). A 16-byte key is the two-key form (K1, K2, K1), a 24-byte key the three-key
// form. ECB ignores `iv`; CBC needs 8 bytes.
std::optional<std::string> TripleDesEncrypt(CipherMode mode, std::string_view key, std::string_view iv,
                                            std::string_view plain);
std::optional<std::string> TripleDesDecrypt(CipherMode mode, std::string_view key, std::string_view iv,
                                            std::string_view cipher);

}  // namespace engine
