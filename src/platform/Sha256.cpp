/*
 * Computes SHA-256 through CryptoAPI and converts digests to and from lowercase hex text. Each
 * hash builds a CryptoProvider and then a Sha256Hash on it, feeds bytes through Add and reads the
 * digest with Finish. The provider must outlive the hash, which holds because it is declared first
 * and destroyed last. A failed step gives no digest.
 */
#include "platform/Sha256.h"

#include "platform/HexDigits.h"

#include <wincrypt.h>

#include <vector>

namespace
{
// Owns a CryptoAPI provider handle. 0 marks a failed acquisition, and that value reaches
// Sha256Hash through Get.
class CryptoProvider
{
  public:
    CryptoProvider()
    {
        // A verification context needs no key container: nothing is written to the user's profile.
        if (!CryptAcquireContextW(&m_provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
            m_provider = 0;
    }
    CryptoProvider(const CryptoProvider&) = delete;
    CryptoProvider& operator=(const CryptoProvider&) = delete;
    ~CryptoProvider()
    {
        if (m_provider != 0)
            CryptReleaseContext(m_provider, 0);
    }
    HCRYPTPROV Get() const { return m_provider; }

  private:
    HCRYPTPROV m_provider = 0;
};

// Owns one SHA-256 hash object. Valid must be true before Add or Finish is called, since neither
// checks the handle.
class Sha256Hash
{
  public:
    explicit Sha256Hash(const CryptoProvider& provider)
    {
        if (provider.Get() == 0 || !CryptCreateHash(provider.Get(), CALG_SHA_256, 0, 0, &m_hash))
            m_hash = 0;
    }
    Sha256Hash(const Sha256Hash&) = delete;
    Sha256Hash& operator=(const Sha256Hash&) = delete;
    ~Sha256Hash()
    {
        if (m_hash != 0)
            CryptDestroyHash(m_hash);
    }

    bool Valid() const { return m_hash != 0; }

    bool Add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const BYTE*>(data);
        while (size > 0)
        {
            // CryptHashData takes a DWORD length, so larger inputs are fed in 256 MiB (0x10000000)
            // chunks. Example: 600 MiB goes as 256, 256 and 88 MiB.
            const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
            if (!CryptHashData(m_hash, bytes, chunk, 0))
                return false;
            bytes += chunk;
            size -= chunk;
        }
        return true;
    }

    std::optional<Sha256Digest> Finish()
    {
        Sha256Digest digest{};
        DWORD length = static_cast<DWORD>(digest.size());
        // The hash value must fill the full 32-byte digest, or the result is refused.
        if (!CryptGetHashParam(m_hash, HP_HASHVAL, digest.data(), &length, 0) || length != digest.size())
            return std::nullopt;
        return digest;
    }

  private:
    HCRYPTHASH m_hash = 0;
};
} // namespace

std::optional<Sha256Digest> Sha256OfBytes(const void* data, size_t size)
{
    const CryptoProvider provider;
    Sha256Hash hash(provider);
    if (!hash.Valid() || !hash.Add(data, size))
        return std::nullopt;
    return hash.Finish();
}

std::optional<Sha256Digest> Sha256OfFile(HANDLE file)
{
    LARGE_INTEGER start{};
    // Rewinds to the start so the whole file is hashed whatever its position was. On return, the
    // position is left at the end of the file.
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return std::nullopt;
    const CryptoProvider provider;
    Sha256Hash hash(provider);
    if (!hash.Valid())
        return std::nullopt;
    std::vector<BYTE> buffer(64 * 1024);
    for (;;)
    {
        DWORD read = 0;
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr))
            return std::nullopt;
        // A successful read of 0 bytes marks the end of the file.
        if (read == 0)
            return hash.Finish();
        if (!hash.Add(buffer.data(), read))
            return std::nullopt;
    }
}

std::wstring Sha256Text(const Sha256Digest& digest)
{
    constexpr wchar_t Digits[] = L"0123456789abcdef";
    std::wstring text;
    text.reserve(digest.size() * 2);
    for (const unsigned char byte : digest)
    {
        // The high nibble is written first. Example: the byte 0xA7 becomes "a7", so a digest gives
        // 64 characters.
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
    }
    return text;
}

std::optional<Sha256Digest> ParseSha256Text(std::wstring_view text)
{
    Sha256Digest digest{};
    // Exactly 64 characters are required. Longer or shorter text, surrounding spaces included, is
    // refused.
    if (text.size() != digest.size() * 2)
        return std::nullopt;
    for (size_t i = 0; i < digest.size(); ++i)
    {
        const int high = HexDigitValue(text[2 * i]);
        const int low = HexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // Example: "a7" gives 10 shifted left by 4, combined with 7, which is 0xA7. Upper-case
        // digits read the same.
        digest[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return digest;
}
