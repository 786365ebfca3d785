// The version check against a real HTTP server on loopback, with real curl.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "platform/posix/process.h"
#include "hub/sign_in.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

// Answers one request with a fixed response, then closes.
class OneShotServer {
public:
    // When the constructor returns, the socket is bound and listening, so url() is valid and a
    // request may be sent straight away.
    explicit OneShotServer(std::string response) : response_(std::move(response)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Binding to port 0 asks the system for a free port, which keeps servers of tests running
        // side by side from colliding.
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(fd_, 1);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        // The port comes back in network byte order and has to be converted before it is written
        // into the URL as a decimal number.
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            // Only one connection is accepted, so a test that made a second request would get no
            // answer to it.
            int client = accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            // The request is read but not looked at: the same response goes out whatever path was
            // asked for.
            char request[4096];
            (void)recv(client, request, sizeof request, 0);
            (void)send(client, response_.data(), response_.size(), MSG_NOSIGNAL);
            close(client);
        });
    }
    ~OneShotServer() {
        // Has to come before the join: on Linux it makes a pending accept fail, so the thread can
        // end even if no client ever connected.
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
    // For the body "1\n" the header says Content-Length: 2, and an empty body gives 0, a valid
    // answer without content.
    return std::string("HTTP/1.0 ") + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The virtual screen with the real downloader.
class CurlTerminal : public platform::VirtualTerminal {
public:
    CurlTerminal() : VirtualTerminal("") {}
    // Only the download is real; the rest of the terminal stays virtual and starts from an empty
    // script.
    void download(const std::string& url, const std::string& path) override {
        platform::download_with_curl(url, path, [] {});
    }
};

class UpdateCheckTest : public GameTest {};

TEST_F(UpdateCheckTest, ReadsTheFirstCharacterOfWhatTheServerSent) {
    // The file column is checked besides the news, since an empty and an oversized answer both
    // give no news and both must leave data.txt empty.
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
        write_file("data.txt", "9 stale content from an earlier run\n");
        // Built anew for each row because a server answers once; it is torn down at the end of the
        // row.
        OneShotServer server(c.response);
        CurlTerminal t;
        EXPECT_EQ(newer_version_announced(t, server.url()), c.news);
        EXPECT_EQ(file("data.txt"), c.file);
    }
}

// A data.txt that links elsewhere is replaced, never written through, by
// the real downloader and by a replay's.
TEST_F(UpdateCheckTest, TheVersionFileNeverWritesThroughALink) {
    for (bool real : {true, false}) {
        SCOPED_TRACE(real ? "curl" : "replay");
        // Needed for the second round, where data.txt exists as a plain file and would make
        // create_symlink throw.
        std::filesystem::remove(dir_ / "data.txt");
        write_file("victim.txt", "precious");
        std::filesystem::create_symlink(dir_ / "victim.txt", dir_ / "data.txt");
        OneShotServer server(http("200 OK", "4\n"));
        CurlTerminal curl;
        // Both branches yield a virtual terminal, and script() runs only in the replay round,
        // where "download 4" takes the place of the server's answer.
        EXPECT_TRUE(newer_version_announced(real ? curl : script("download 4\n"), server.url()));
        EXPECT_EQ(file("victim.txt"), "precious");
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
    // From here on the number in addr names a port without a listener, which stands in for a
    // server that is down.
    close(fd);

    write_file("data.txt", "9 stale\n");
    CurlTerminal t;
    EXPECT_FALSE(newer_version_announced(t, "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/qbx/data.txt"));
    // A failed download must not leave the 9 from before, or the next reader would see an old
    // announcement.
    EXPECT_EQ(file("data.txt"), "");
}

}  // namespace
}  // namespace qbx::test
