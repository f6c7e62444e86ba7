// SHA-256 through libcrypto's EVP digests.
#include "modpack/Sha256.h"

#include <algorithm>

#include <openssl/evp.h>

#include "base/FileSource.h"
#include "base/InputFile.h"
#include "base/RuntimeError.h"

namespace gf {

// Computes SHA-256 digests through libcrypto and writes them as text. The context keeps the EVP
// state out of the header, so users of the class need no OpenSSL header. Construction starts the
// digest, add feeds it bytes in order and finishText closes it, so one hasher serves one digest.
// The free functions run these steps over a buffer, or over a file in pieces so that it is never
// held whole.
struct Sha256::Context {
    EVP_MD_CTX* md = nullptr;
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
    context_->md = EVP_MD_CTX_new();
    if (context_->md == nullptr || EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1)
        throw RuntimeError(ErrorKind::Internal, "the SHA-256 digest cannot be set up.");
}

Sha256::~Sha256() { EVP_MD_CTX_free(context_->md); }

void Sha256::add(const uint8_t* data, size_t size) {
    // An empty piece leaves the digest as it is, so data may be null when size is 0.
    if (size != 0 && EVP_DigestUpdate(context_->md, data, size) != 1)
        throw RuntimeError(ErrorKind::Internal, "the SHA-256 digest failed.");
}

std::string Sha256::finishText() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_->md, digest, &length) != 1 || length != kSha256TextSize / 2)
        throw RuntimeError(ErrorKind::Internal, "the SHA-256 digest failed.");
    static const char* const digits = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half comes first: the byte 0xA7 becomes "a7".
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 15];
    }
    return text;
}

std::string sha256Text(const uint8_t* data, size_t size) {
    Sha256 hasher;
    hasher.add(data, size);
    return hasher.finishText();
}

FileDigest fileDigest(const std::string& path) {
    const FileSource source(path, openInputFile(path));
    Sha256 hasher;
    Bytes piece;
    FileDigest digest;
    digest.size = source.size();
    constexpr uint64_t kPiece = uint64_t{1} << 20;
    for (uint64_t at = 0; at < digest.size; at += kPiece) {
        // The last piece is the remainder: 2.5 MiB is read as 1, 1 and 0.5 MiB.
        const uint64_t length = std::min(kPiece, digest.size - at);
        piece = source.readExact(static_cast<int64_t>(at), static_cast<size_t>(length), "its bytes");
        hasher.add(piece.data(), piece.size());
    }
    digest.sha256 = hasher.finishText();
    return digest;
}

bool isSha256Text(const std::string& text) {
    return text.size() == kSha256TextSize && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace gf
