/*
 * Checks the sign-in, from the save code and the network question to the version check that
 * follows a yes. sign_in_at_start and sign_in are played on scripted input, where a "download"
 * line stands for what the server sends. newer_version_announced is then called directly, with a
 * terminal that hands its downloads to curl and a small server on a thread of its own. The version
 * file data.txt links both halves: a download replaces it, and its first character decides whether
 * there is news.
 */
#include "hub/sign_in.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/posix/process.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

class SignInTest : public GameTest {};

TEST_F(SignInTest, ShowsThePromptInColour) {
    // With no input the session stops at the first question, so the prompt is still on the screen
    // and can be compared.
    auto& t = script("");
    play([&] { sign_in_at_start(game()); });
    EXPECT_GBK_EQ(t.screen_colors(),
                  "{14}新{7}·{4}奇{6}葩{2}闯{1}关{5}记\n"
                  "{8}离线登录\n"
                  "{10}请输入读档码(./file/userdata.txt)\n"
                  "{9}初始存档码:Q0000\n");
    EXPECT_TRUE(t.cursor_visible());
}

TEST_F(SignInTest, AnswersAndDownloads) {
    // Whether a download was tried and whether it brought news are separate columns, as a failed
    // download and version 3.9 are tried without giving news. The first character decides: 3 is
    // old, while 4, v and < count as new.
    struct Case {
        const char* name;
        std::string session;
        int coins, chapter_one;
        bool network_allowed;
        bool downloads;
        bool news;
    } cases[] = {
        {"empty progress, no network", "line Q0000\nline 0\n", 0, 0, false, false, false},
        {"both answers on one line", "line Ag100 1\ndownload 4\n", 100, 7, true, true, true},
        {"answer 2 refuses", "line Q0000\nline 2\ndownload 9\n", 0, 0, false, false, false},
        {"not a number", "line Q0000\nline yes\n", 0, 0, false, false, false},
        {"no answer at all", "line Q0000\neof\n", 0, 0, false, false, false},
        {"old version", "line Q0000\nline 1\ndownload 3.9\n", 0, 0, true, true, false},
        {"a letter counts as news", "line Q0000\nline 1\ndownload v2\n", 0, 0, true, true, true},
        {"an error page counts as news", "line Q0000\nline 1\ndownload <html>\n", 0, 0, true, true, true},
        {"a failed download", "line Q0000\nline 1\n", 0, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A later sign-in does not take newer_version back, so without the reset the news from the
        // "Ag100 1" row would spoil the rows after it.
        progress = {};
        auto& t = script(c.session);
        // The value -1 means that the game was not ended, which has to hold for unreadable answers
        // and for the end of the input as well.
        EXPECT_EQ(play([&] { sign_in_at_start(game()); }), -1);
        EXPECT_EQ(progress.saved.coins, c.coins);
        EXPECT_EQ(progress.saved.chapter_one_cleared, c.chapter_one);
        EXPECT_EQ(progress.run.network_allowed, c.network_allowed);
        EXPECT_EQ(progress.run.newer_version, c.news);
        EXPECT_EQ(t.transcript().find("! download https://") != std::string::npos, c.downloads);
        EXPECT_EQ(t.screen(), "");  // cleared on return
        // An answer such as "yes" fails to read as a number, and that failure must not stay behind
        // for whoever reads next.
        EXPECT_FALSE(console().input.failed());
    }
}

TEST_F(SignInTest, ANonNumberAnswerLeavesTheNextLineReadable) {
    // The word def is the rest of a bad answer and has to be dropped with it; otherwise it would
    // be read in place of next.
    script("line Q0000\nline abc def\nline next\n");
    play([&] { sign_in_at_start(game()); });
    std::string word;
    ASSERT_TRUE(console().input.read_word(word));
    EXPECT_EQ(word, "next");
}

TEST_F(SignInTest, NewsIsNeverClearedByALaterSignIn) {
    // One script serves both sign-ins. The second refuses the network and so downloads nothing,
    // which leaves the flag as the first set it.
    script("line Q0000\nline 1\ndownload 5\nline Q0000\nline 0\n");
    play([&] { sign_in_at_start(game()); });
    ASSERT_TRUE(progress.run.newer_version);
    play([&] { sign_in_at_start(game()); });
    EXPECT_TRUE(progress.run.newer_version);
}

TEST_F(SignInTest, ErrorOneEndsTheGameAtStart) {
    // The letter c gives three levels and g seven, so h is one past the end of chapter one.
    auto& t = script("line Qh000\n");
    EXPECT_EQ(play([&] { sign_in_at_start(game()); }), 1);
    EXPECT_GBK_HAS(t.screen(), "读入存档码错误,代码:0x01");
    EXPECT_GBK_LACKS(t.screen(), "是否允许游戏访问您的网络");
}

TEST_F(SignInTest, ErrorOneKeepsTheRecordForALaterSignIn) {
    const SavedProgress before{.coins = 70,
                               .chapter_one_cleared = 4,
                               .achievements = {.close_chase = true},
                               .purchases = {.energy_shotgun = true}};
    progress.saved = before;
    // The A and the g are good and would give 100 coins and seven levels; the error comes only
    // with the last character, so nothing may be stored before the whole code is decoded.
    script("line Ag00h\n");
    // Starts as true so that the check below fails if sign_in never gets to return a value.
    bool signed_in = true;
    play([&] { signed_in = sign_in(game()); });
    EXPECT_FALSE(signed_in);
    EXPECT_TRUE(progress.saved == before);
}

// Every bad character is told in red for a second: the flag characters in
// their order, then the level characters.
TEST_F(SignInTest, DecodingErrorsAreRedAndWaitASecondEach) {
    // Each line in told stands for 1000 ms on the virtual clock, so two lines make 2000. The code
    // Q00 is two characters short and is told like one bad flag and one bad level.
    struct Case {
        const char* code;
        std::string told;
        long long ms;
    } cases[] = {
        {"Q0?0h", "{12}读入数据错误,请检查你的输入\n{12}读入存档码错误,代码:0x01\n", 2000},
        {"Q0??0", "{12}读入数据错误,请检查你的输入\n{12}读入数据错误,请检查你的输入\n", 2000},
        {"Q00", "{12}读入数据错误,请检查你的输入\n{12}读入存档码错误,代码:0x01\n", 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto& t = script(std::string("line ") + c.code + "\n");
        play([&] { sign_in(game()); });
        EXPECT_GBK_HAS(t.screen_colors(), std::string("{9}初始存档码:Q0000\n") + c.code + "\n" + c.told);
        EXPECT_EQ(t.now_ms(), c.ms);
        // The red of the messages must not leak into later output; 7 is the normal colour.
        EXPECT_EQ(t.attribute(), 7);
    }
}

// ---- The version check against a real HTTP server on loopback, with real curl.
// Answers one request with a fixed response, then closes.
class OneShotServer {
public:
    explicit OneShotServer(std::string response) : response_(std::move(response)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in addr is still 0, which lets the system pick a free one; getsockname then
        // reads back which it was.
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // Listening starts before the thread does, so a client that connects before accept is
        // reached waits in the queue and is not refused.
        listen(fd_, 1);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            int client = accept(fd_, nullptr, nullptr);
            // This is the way out when the server is torn down without having had a client.
            if (client < 0) return;
            char request[4096];
            (void)recv(client, request, sizeof request, 0);
            (void)send(client, response_.data(), response_.size(), MSG_NOSIGNAL);
            close(client);
        });
    }
    // On Linux the shutdown wakes a thread still blocked in accept; without it, join would wait
    // forever for a client that never comes. The join also keeps response_ and fd_ alive for as
    // long as the thread uses them.
    ~OneShotServer() {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/qbx/data.txt"; }

private:
    std::string response_;
    int fd_;
    int port_ = 0;
    std::thread thread_;
};

std::string http(const char* status, const std::string& body) {
    // The length is counted from the body, so "4\n" is announced as 2 bytes and curl can tell a
    // complete answer from a cut one.
    return std::string("HTTP/1.0 ") + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The virtual screen with the real downloader.
class CurlTerminal : public platform::VirtualTerminal {
public:
    CurlTerminal() : VirtualTerminal("") {}
    void download(const std::string& url, const std::string& path) override {
        platform::download_with_curl(url, path, [] {});
    }
};

class UpdateCheckTest : public GameTest {};

TEST_F(UpdateCheckTest, ReadsTheFirstCharacterOfWhatTheServerSent) {
    // The last row sends 1,048,577 bytes. It begins with 4 and would be news by its first
    // character, but an answer of that size is dropped and leaves the file empty.
    struct Case {
        const char* name;
        std::string response;
        bool news;
        std::string file;
    } cases[] = {
        {"news", http("200 OK", "4\nv1.2.0 is out\n"), 1, "4\nv1.2.0 is out\n"},
        {"no news", http("200 OK", "1\n"), 0, "1\n"},
        {"an error page", http("404 Not Found", "<html>gone</html>"), 1, "<html>gone</html>"},
        {"empty answer", http("200 OK", ""), 0, ""},
        {"an answer no version file is", http("200 OK", "4" + std::string(1 << 20, 'x')), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The old file starts with 9, so the rows that expect no news also prove that stale
        // content is not read.
        write_file("data.txt", "9 stale content from an earlier run\n");
        OneShotServer server(c.response);
        CurlTerminal t;
        EXPECT_EQ(newer_version_announced(t, folder, server.url()), c.news);
        EXPECT_EQ(file("data.txt"), c.file);
    }
}

// A data.txt that links elsewhere is replaced, never written through, by
// the real downloader and by a replay's.
TEST_F(UpdateCheckTest, TheVersionFileNeverWritesThroughALink) {
    for (bool real : {true, false}) {
        SCOPED_TRACE(real ? "curl" : "replay");
        // The first round leaves a plain file of this name, and create_symlink throws when the
        // name is taken.
        std::filesystem::remove(dir_ / "data.txt");
        write_file("victim.txt", "precious");
        std::filesystem::create_symlink(dir_ / "victim.txt", dir_ / "data.txt");
        OneShotServer server(http("200 OK", "4\n"));
        CurlTerminal curl;
        // The replay round never contacts the server, whose destructor then has to release the
        // waiting thread.
        EXPECT_TRUE(newer_version_announced(real ? curl : script("download 4\n"), folder, server.url()));
        EXPECT_EQ(file("victim.txt"), "precious");
        // An untouched victim is not enough: the link itself must have given way to a plain file.
        EXPECT_FALSE(std::filesystem::is_symlink(dir_ / "data.txt"));
        EXPECT_EQ(file("data.txt"), "4\n");
    }
}

TEST_F(UpdateCheckTest, ServerDownLeavesAnEmptyFileAndNoNews) {
    // A port that was just free and has no listener.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    // Closing gives the port back with nobody listening on it, so the connection is refused at
    // once and no timeout has to run out.
    close(fd);

    write_file("data.txt", "9 stale\n");
    CurlTerminal t;
    EXPECT_FALSE(newer_version_announced(t, folder,
                                         "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/qbx/data.txt"));
    // The file is emptied even though nothing arrived, so the old 9 cannot be taken for news.
    EXPECT_EQ(file("data.txt"), "");
}

}  // namespace
}  // namespace qbx::test
