// winzip_aes_mbedtls.cpp -- WinZip AES over mbed TLS, the crypto library built for the browser
// (the desktop uses OpenSSL's libcrypto, Windows its own BCrypt).
#include "platform/winzip_aes.h"

#include <mbedtls/aes.h>
#include <mbedtls/md.h>
#include <mbedtls/pkcs5.h>

#include <cstring>

// Derives WinZip AES keys from a password, encrypts or decrypts data with AES in counter mode, and
// computes the HMAC-SHA1 authentication code, all through mbed TLS. The derived bytes are split
// into the keys that Crypt and Mac read later.
bool WinZipAesDeriveKeys(const std::string& password, const unsigned char* salt, int keyLength,
                         WinZipAesKeys& keys) {
    if (keyLength != 16 && keyLength != 24 && keyLength != 32) return false;
    // Sized for the largest key: 32 + 32 + 2 = 66 bytes. A 16-byte key uses only 34 of them.
    unsigned char derived[2 * 32 + 2];
    const int length = 2 * keyLength + 2;
    mbedtls_md_context_t sha1;
    mbedtls_md_init(&sha1);
    // The final 1 asks for an HMAC context, which PBKDF2 needs. The salt is half the key length,
    // for example 8 bytes for a 16-byte key.
    bool ok = mbedtls_md_setup(&sha1, mbedtls_md_info_from_type(MBEDTLS_MD_SHA1), 1) == 0 &&
              mbedtls_pkcs5_pbkdf2_hmac(&sha1, reinterpret_cast<const unsigned char*>(password.data()),
                                        password.size(), salt, size_t(keyLength / 2),
                                        kWinZipAesRounds, uint32_t(length), derived) == 0;
    // Freed whether setup or derivation failed or not. The keys are written only on success.
    mbedtls_md_free(&sha1);
    if (ok) WinZipAesSplitDerived(derived, keyLength, keys);
    return ok;
}

bool WinZipAesCrypt(const WinZipAesKeys& keys, unsigned char* data, size_t length) {
    mbedtls_aes_context aes;
    mbedtls_aes_init(&aes);
    // Only an encryption key is set, because each keystream block is made by encrypting forward.
    bool ok = mbedtls_aes_setkey_enc(&aes, keys.cipher, unsigned(keys.keyLength) * 8) == 0;
    ok = ok && WinZipAesCounterMode(data, length, [&aes](const unsigned char* in, unsigned char* out,
                                                         size_t bytes) {
             // Works in 16-byte AES blocks and gives up at the first block that fails.
             for (size_t b = 0; b < bytes; b += 16) {
                 if (mbedtls_aes_crypt_ecb(&aes, MBEDTLS_AES_ENCRYPT, in + b, out + b) != 0) return false;
             }
             return true;
         });
    mbedtls_aes_free(&aes);
    return ok;
}

bool WinZipAesMac(const WinZipAesKeys& keys, const unsigned char* data, size_t length,
                  unsigned char mac[kWinZipAesMacLength]) {
    // HMAC-SHA1 yields 20 bytes, and only the first kWinZipAesMacLength of them are kept.
    unsigned char full[20];
    if (mbedtls_md_hmac(mbedtls_md_info_from_type(MBEDTLS_MD_SHA1), keys.auth, size_t(keys.keyLength),
                        data, length, full) != 0) {
        return false;
    }
    std::memcpy(mac, full, kWinZipAesMacLength);
    return true;
}
