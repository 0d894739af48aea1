#include <gtest/gtest.h>
#include <windows.h>

#include <limits>
#include <thread>

#include "HttpCall.h"
#include "TextFile.h"

namespace {

using Then = RawReply::Then;

TEST(HttpConnection, KeptForTheNextRequest) {
    struct Row {
        const char* name;
        std::vector<RawReply> script;
        int connections;
    };
    const Row rows[] = {
        {"two in a row", {OkReply()}, 1},
        {"after an error status", {{RawReplyBytes("500 Oops", "", "ok")}, OkReply()}, 1},
        {"server closed it while idle", {{OkReply().bytes, Then::kClose}, OkReply()}, 2},
        {"server closes it at the next request", {OkReply(), {"", Then::kClose}, OkReply()}, 2},
        {"server sends what nobody asked for", {{OkReply().bytes, Then::kKeep, OkReply("evil").bytes}, OkReply()}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RawServer server(row.script);
        HttpCall first(server.Url());
        HttpCall second(server.Url());
        EXPECT_GT(first.Send(), 0);
        Sleep(row.script[0].last.empty() ? 0 : 500);
        EXPECT_EQ(second.Post(L"body"), 200);
        EXPECT_EQ(second.response, "ok");
        EXPECT_EQ(server.AcceptCount(), row.connections);
    }
}

TEST(HttpConnection, TwoThreadsUseAtMostTwo) {
    RawServer server({OkReply()});
    const auto work = [&server] {
        for (int i = 0; i < 20; ++i) {
            HttpCall call(server.Url());
            EXPECT_EQ(call.Send(), 200);
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(server.Requests().size(), 40u);
    EXPECT_LE(server.AcceptCount(), 2);
}

TEST(HttpConnection, ObserverSeesTheExchange) {
    RawServer server({OkReply()});
    std::vector<HttpExchange> seen;
    CurlHttpLibContext::SetExchangeObserver([&seen](const HttpExchange& exchange) {
        seen.push_back(exchange);
        throw std::runtime_error("dropped");
    });
    for (int i = 0; i < 2; ++i) {
        HttpCall call(L"http://user:word@127.0.0.1:" + std::to_wstring(server.Port()) + L"/path?query");
        EXPECT_EQ(call.Post(L""), 200);
    }
    CurlHttpLibContext::SetExchangeObserver(nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].method, L"POST");
    EXPECT_EQ(seen[1].url, server.Url(L"/path"));
    EXPECT_EQ(seen[1].code, 200);
    EXPECT_FALSE(seen[0].connectionReused);
    EXPECT_TRUE(seen[1].connectionReused);
}

TEST(HttpConnection, AnyTimeLimitIsOne) {
    RawServer server({OkReply()});
    for (const int seconds : {std::numeric_limits<int>::max(), 1000001, 1, 0, -1, std::numeric_limits<int>::min()}) {
        HttpCall call(server.Url());
        EXPECT_EQ(call.Send(seconds), 200) << seconds;
    }
}

TEST(HttpProxy, WhomItIsAskedFor) {
    RawServer proxy({OkReply("by proxy")});
    const std::wstring address = L"127.0.0.1:" + std::to_wstring(proxy.Port());
    const struct {
        const wchar_t* variable;
        std::wstring value;
        const wchar_t* url;
        int code;  // 200 when the proxy has answered
    } rows[] = {
        {L"http_proxy", address, L"http://host.invalid/", 200},
        {L"all_proxy", address, L"http://host.invalid/", 200},
        {L"all_proxy", address, L"http://127.host.invalid/", 200},
        {L"all_proxy", address, L"http://localhost.host.invalid/", 200},
        {L"https_proxy", address, L"http://host.invalid/", kHttpNameNotResolved},
        {L"http_proxy", L"", L"http://host.invalid/", kHttpNameNotResolved},
        {L"http_proxy", address, L"http://127.0.0.1:1/", kHttpConnectFailed},
        {L"all_proxy", address, L"http://LOCALHOST:1/", kHttpConnectFailed},
        {L"all_proxy", address, L"http://[::1]:1/", kHttpConnectFailed},
    };
    for (const auto& row : rows) {
        SetEnvironmentVariableW(row.variable, row.value.c_str());
        HttpCall call(row.url);
        EXPECT_EQ(call.Send(), row.code) << row.variable << L" " << row.value << L" " << row.url;
        SetEnvironmentVariableW(row.variable, nullptr);
        EXPECT_EQ(call.response, row.code == 200 ? "by proxy" : "");
    }
    EXPECT_EQ(proxy.Requests().size(), 4U);
}

TEST(HttpProxy, RefusalNamesItWithoutItsPassword) {
    RawServer proxy({{"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n", Then::kClose}});
    const std::wstring address = L"127.0.0.1:" + std::to_wstring(proxy.Port());
    struct Row {
        const wchar_t* variable;
        std::wstring value;
        const wchar_t* url;
        std::wstring cause;
    };
    const Row rows[] = {
        {L"http_proxy", L"socks9://user:CANARY@" + address, L"http://host.invalid/", L"socks9://" + address},
        {L"http_proxy", L"user:CANARY@[::1", L"http://host.invalid/", L"proxy"},
        {L"https_proxy", L"http://user:CANARY@" + address, L"https://host.invalid/",
         L"the proxy 127.0.0.1 port " + std::to_wstring(proxy.Port()) + L" refused the connection with status 403"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.value);
        SetEnvironmentVariableW(row.variable, row.value.c_str());
        HttpCall call(row.url);
        EXPECT_LT(call.Send(), 0);
        SetEnvironmentVariableW(row.variable, nullptr);
        ASSERT_EQ(call.errors.size(), 1u);
        EXPECT_NE(call.errors[0].find(row.cause), std::wstring::npos) << call.errors[0];
        EXPECT_EQ(call.errors[0].find(L"CANARY"), std::wstring::npos) << call.errors[0];
    }
    EXPECT_EQ(proxy.Requests().size(), 1u);
}

RawReply RedirectTo(const std::string& status, const std::string& location) {
    return {RawReplyBytes(status, "Location: " + location + "\r\n", "moved")};
}

TEST(HttpRedirect, OnOneHost) {
    struct Row {
        const char* name;
        std::string status;
        std::string location;
        int expected;
        std::string lastLine;
        std::string lastBody;
    };
    const Row rows[] = {
        {"302 turns into GET", "302 Found", "/next", 200, "GET /next ", ""},
        {"relative, with blanks", "303 See Other", "n e?a#b", 200, "GET /dir/n%20e?a ", ""},
        {"307 stays POST", "307 Temporary Redirect", "/next", 200, "POST /next ", "body"},
        {"300 is a reply", "300 Multiple Choices", "/next", 300, "POST /dir/x ", "body"},
        {"301 turns into GET", "301 Moved Permanently", "/next", 200, "GET /next ", ""},
        {"308 stays POST", "308 Permanent Redirect", "/next", 200, "POST /next ", "body"},
        {"the first of two targets", "302 Found", "/next\r\nLocation: /other", 200, "GET /next ", ""},
        {"other host by two slashes", "307 Temporary Redirect", "//127.0.0.2/next", kHttpRedirectRefused,
         "POST /dir/x ", "body"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RawServer server({RedirectTo(row.status, row.location), OkReply()});
        HttpCall call(server.Url(L"/dir/x"), {{L"Authorization", L"secret"}});
        EXPECT_EQ(call.Post(L"body"), row.expected);
        EXPECT_EQ(call.response, row.expected == 200 ? "ok" : row.expected == 300 ? "moved" : "");
        EXPECT_EQ(server.AcceptCount(), 1);
        const std::string last = server.Requests().back();
        EXPECT_EQ(last.find(row.lastLine), 0u) << last;
        EXPECT_EQ(last.substr(last.find("\r\n\r\n") + 4), row.lastBody);
        EXPECT_NE(last.find("Authorization: secret"), std::string::npos);
    }
}

TEST(HttpRedirect, FiveAndNoMore) {
    for (const int redirects : {5, 6}) {
        std::vector<RawReply> script(static_cast<std::size_t>(redirects), RedirectTo("302 Found", "/again"));
        script.push_back(OkReply());
        RawServer server(script);
        HttpCall call(server.Url());
        EXPECT_EQ(call.Send(), redirects == 5 ? 200 : int{kHttpRedirectRefused});
        EXPECT_EQ(server.Requests().size(), 6u);
    }
}

TEST(HttpRedirect, WhatWasReadOfItIsForgotten) {
    const std::string moved = "HTTP/1.1 302 Found\r\nLocation: /next\r\n";
    const std::string chunked = "Transfer-Encoding: chunked\r\n\r\n";
    const RawReply inChunks = {"HTTP/1.1 200 OK\r\n" + chunked + "2\r\nok\r\n0\r\n\r\n"};
    const RawReply cutLength = {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nok", Then::kClose};
    const RawReply cutChunks = {"HTTP/1.1 200 OK\r\n" + chunked + "2\r\nok\r\n", Then::kClose};
    const struct {
        const char* name;
        std::string body;  // of the redirect, with what frames it
        RawReply reply;
        int code;
    } rows[] = {
        {"chunks, then chunks", chunked + "5\r\nmoved\r\n0\r\n\r\n", inChunks, 200},
        {"chunks that go wrong, then chunks", chunked + "x", inChunks, 200},
        {"a coding, then none", "Content-Encoding: gzip\r\nContent-Length: 1\r\n\r\nx", OkReply(), 200},
        {"a long body, then one that is cut", "Content-Length: 99999\r\n\r\nx", cutLength, kHttpConnectionBroken},
        {"a body without an end, then chunks that are cut", "\r\nx", cutChunks, kHttpConnectionBroken},
        {"chunks, then chunks that are cut", chunked + "0\r\n\r\n", cutChunks, kHttpConnectionBroken},
        {"bytes behind the chunks, then one that is cut", chunked + "0\r\n\r\nx", cutLength, kHttpConnectionBroken},
    };
    for (const auto& row : rows) {
        for (const RequestForm form : kRequestForms) {
            SCOPED_TRACE(row.name);
            RawServer server({{moved + row.body}, row.reply});
            HttpCall call(server.Url());
            EXPECT_EQ(call.SendAs(form), row.code);
            EXPECT_TRUE(row.code < 0 || call.BodyOf(form) == "ok") << call.BodyOf(form);
        }
    }
}

TEST(HttpRedirect, AFailureBehindItNamesItsTarget) {
    std::wstring nobody;
    {
        const RawServer gone({OkReply()});
        nobody = gone.Url();
    }
    RawServer server({RedirectTo("302 Found", Narrow(nobody))});
    HttpCall call(server.Url());
    EXPECT_EQ(call.Send(), kHttpConnectFailed);
    ASSERT_EQ(call.errors.size(), 1U);
    EXPECT_NE(call.errors[0].find(L"GET " + nobody.substr(7, nobody.size() - 8) + L" failed: "), std::wstring::npos)
        << call.errors[0];
}

TEST(HttpRedirect, SecretsStayWithTheirHost) {
    RawServer other({OkReply()});
    RawServer server({RedirectTo("302 Found", Narrow(other.Url(L"/there")))});
    HttpCall call(server.Url(), {{L"authorization", L"secret"},
                                 {L"Cookie", L"secret"},
                                 {L"userId", L"secret"},
                                 {L"refreshToken", L"secret"},
                                 {L"Host", L"secret"},
                                 {L"Accept", L"a/b"},
                                 {L"Accept-Encoding", L"br"},
                                 {L"Accept-Language", L"zh-CN"},
                                 {L"Cache-Control", L"no-store"},
                                 {L"Content-Type", L"c/d"},
                                 {L"User-Agent", L"client"}});
    EXPECT_EQ(call.SendAs(RequestForm::kDownload), 200);
    EXPECT_EQ(call.received, "ok.");
    const std::string arrived = other.Requests().at(0);
    EXPECT_EQ(arrived.find("secret"), std::string::npos) << arrived;
    for (const char* line : {"Accept: a/b", "Accept-Encoding: br", "Accept-Language: zh-CN", "Cache-Control: no-store",
                             "Content-Type: c/d", "User-Agent: client"}) {
        EXPECT_NE(arrived.find(line), std::string::npos) << line << "\n" << arrived;
    }
    EXPECT_NE(server.Requests()[0].find("authorization: secret"), std::string::npos);  // control step

    RawServer bodyServer({RedirectTo("307 Temporary Redirect", Narrow(other.Url(L"/there")))});
    HttpCall post(bodyServer.Url());
    EXPECT_EQ(post.Post(L"secret"), kHttpRedirectRefused);
    EXPECT_EQ(other.Requests().size(), 1u);
}

}  // namespace
