#include "TransportError.h"

#include "HttpLib.h"

namespace suite {

namespace {

// X509_V_ERR_UNSPECIFIED. With OpenSSL, libcurl's value until it has read the chain's result, which it does after the
// name check: a refusal with this value or 0 is one of the name. Other TLS backends of libcurl do not promise this.
constexpr long kChainNotJudged = 1;
constexpr long kNameMismatch = 62;  // X509_V_ERR_HOSTNAME_MISMATCH, see TlsTrust.cpp

struct Meaning {
    int code;
    const char* text;
};

Meaning MeaningOf(CURLcode result, long verifyResult) {
    switch (result) {
        case CURLE_URL_MALFORMAT:
            return {kHttpInvalidRequest, "the URL is malformed"};
        case CURLE_COULDNT_RESOLVE_HOST:
            return {kHttpNameNotResolved, "host name has no address"};
        case CURLE_COULDNT_RESOLVE_PROXY:
            return {kHttpNameNotResolved, "proxy name has no address"};
        case CURLE_COULDNT_CONNECT:
        case CURLE_PROXY:
            return {kHttpConnectFailed, "connection refused or unreachable"};
        case CURLE_OPERATION_TIMEDOUT:
            return {kHttpTimeout, "time limit reached"};
        case CURLE_PEER_FAILED_VERIFICATION:
            return verifyResult <= kChainNotJudged || verifyResult == kNameMismatch
                       ? Meaning{kHttpCertificateWrongName, "certificate is for another host"}
                       : Meaning{kHttpCertificateUntrusted, "certificate is not trusted"};
        case CURLE_ABORTED_BY_CALLBACK:  // the one that looks at the address, see TlsTrust.cpp
            return {kHttpCertificateWrongName, "certificate is for another host"};
        case CURLE_SSL_CACERT_BADFILE:
            return {kHttpCertificateFileInvalid, "the certificate file holds a damaged certificate"};
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_SHUTDOWN_FAILED:
            return {kHttpTlsFailed, "TLS handshake failed"};
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return {kHttpConnectionBroken, "connection broken"};
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:  // the reply has no HTTP status line
            return {kHttpConnectionBroken, "the reply is not HTTP"};
        case CURLE_BAD_CONTENT_ENCODING:  // of a transfer coding; content codings are not libcurl's business
            return {kHttpConnectionBroken, "the reply does not say clearly where it ends"};
        default:
            return {kHttpInternalError, "internal error"};
    }
}

// libcurl quotes a proxy setting as it is written: "Unsupported proxy scheme for 'socks9://user:word@host'". Everything
// before the last "@" goes, as far back as user information can reach: a password may hold any character.
std::string WithoutUserInformation(std::string text) {
    const std::size_t at = text.rfind('@');
    if (at == std::string::npos) {
        return text;
    }
    const std::size_t scheme = text.find("://");
    const std::size_t quote = text.find('\'');
    const std::size_t begin = scheme < at ? scheme + 3 : quote < at ? quote + 1 : 0;
    return text.erase(begin, at + 1 - begin);
}

}  // namespace

TransportFailure DescribeFailure(CURLcode result, const std::string& detail, long verifyResult) {
    const Meaning meaning = MeaningOf(result, verifyResult);
    std::string shown = detail.empty() ? curl_easy_strerror(result) : WithoutUserInformation(detail);
    for (char& c : shown) {
        c = static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return {meaning.code, std::string(meaning.text) + " (" + shown + ")"};
}

}  // namespace suite
