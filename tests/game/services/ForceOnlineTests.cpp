/*
 * Tests the gate that shows an offline screen when the game must be online, and the page check
 * that fetches an address to decide whether the network works. The first fixture scripts the
 * network answer and steps game time past the check interval and its grace period. The page tests
 * instead open real loopback connections, so they let wall time pass between frames as well.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Time.h"
#include "engine/platform/SdkStandIns.h"
#include "game/activity/IngameForceOnlineHandler.h"
#include "game/publisher/RemoteConfigImpl.h"
#include "game/services/ThirdPartyPlugin.h"
#include "tests/support/LogCapture.h"
#include "tests/support/WorldFixture.h"

namespace {

// No remote service bound counts as forced; the network answer is scripted.
class ForceOnline : public gridtown::testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Online(true);
        // With no remote service the gate treats the session as forced, which most tests here rely
        // on. The one for the unforced case binds its own.
        ThirdPartyPlugin::SetRemoteConfig(nullptr);
        screen = CreateObject("OfflineScreen");
        screen->SetActive(false);
        gate = CreateObject("Gate")->AddComponent<IngameForceOnlineHandler>();
        gate->forceOnlineCanvas = screen;
    }
    // The time scale and the script are static state that outlives the world, so both are put back
    // here even when a test stops early at a failed assertion.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        engine::sdk::Script::LoadText("");
        WorldFixture::TearDown();
    }
    static void Online(bool online) {
        engine::sdk::Script::LoadText(online ? R"({"network":{"online":true}})" : R"({"network":{"online":false}})");
    }
    engine::GameObject* screen = nullptr;
    IngameForceOnlineHandler* gate = nullptr;
};

TEST_F(ForceOnline, ForcedOfflineShowsTheScreenAtTheFirstEvaluationAndKeepsIt) {
    gate->forceOffline = true;
    StepSeconds(4.9f);
    EXPECT_FALSE(screen->ActiveSelf());
    StepSeconds(2.8f);  // 5 s to fall due, 2.5 s of grace
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_FALSE(gate->HasInternet());
    StepSeconds(30);
    EXPECT_TRUE(screen->ActiveSelf());
    EXPECT_GT(gate->repeatCounter, 0) << "unchanged results only count";
}

TEST_F(ForceOnline, BackOnlineHidesTheScreenWithinOneOfflineIntervalAndTheGrace) {
    Online(false);
    StepSeconds(8);
    ASSERT_TRUE(screen->ActiveSelf());
    Online(true);
    // One 5 s interval and 2.5 s of grace make 7.5 s, which leaves 0.2 s to spare. The counter is
    // 0 because the result has just changed.
    StepSeconds(5 + 2.7f);
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_TRUE(gate->HasInternet());
    EXPECT_EQ(gate->repeatCounter, 0);
}

TEST_F(ForceOnline, AtTimeScaleZeroNoCheckFallsDue) {
    StepFrames(1);
    Online(false);
    engine::Time::SetTimeScale(0);
    // Twenty seconds would cover several checks if the timer ran in unscaled time. Once the scale
    // is 1 again, 8 s is enough for the 7.5 s needed.
    StepSeconds(20);
    EXPECT_FALSE(gate->flagCheck);
    EXPECT_FALSE(screen->ActiveSelf());
    engine::Time::SetTimeScale(1);
    StepSeconds(8);
    EXPECT_TRUE(screen->ActiveSelf());
}

TEST_F(ForceOnline, AResumeSetsFifteenSecondsAndClearsADueCheck) {
    // Just past the 5 s mark, so a check is due but still within its grace. No frame is stepped
    // after the resume, which is why the timer can be compared with exactly 15.
    StepSeconds(5.05f);
    World().NotifyPause(false);
    EXPECT_FALSE(gate->flagCheck);
    EXPECT_FLOAT_EQ(gate->timer, 15);
}

TEST_F(ForceOnline, NotForcedHidesAShownScreenAndCountsAsOnline) {
    Online(false);
    StepSeconds(8);
    ASSERT_TRUE(screen->ActiveSelf());
    auto* remote = CreateObject("Remote")->AddComponent<RemoteConfigImpl>();  // not forced before its start step
    ThirdPartyPlugin::SetRemoteConfig(remote);
    ASSERT_FALSE(remote->ForceOnlineSession());
    // One second is shorter than the 5 s interval, so the screen goes without waiting for another
    // check. The network is still scripted offline, so HasInternet is true because nothing is
    // forced, not because a check succeeded.
    StepSeconds(1);
    EXPECT_FALSE(screen->ActiveSelf());
    EXPECT_TRUE(gate->HasInternet());
}

// A one-connection HTTP server on the loopback: answers with `status`, or never when it is 0.
class LoopbackServer {
public:
    // The port is left at 0, so the system picks a free one and getsockname reads it back for Url.
    // The thread starts last, when the socket is already listening, so a client can connect as
    // soon as the constructor returns.
    explicit LoopbackServer(int status) : status_(status) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        listen(fd_, 1);
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: stop_ ends the silent wait, and shutdown wakes an accept that no client
    // has reached. The descriptor is closed after the join, so the thread cannot use a number that
    // has been given to another file.
    ~LoopbackServer() {
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        thread_.join();
        close(fd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/ping"; }

private:
    // Takes one connection and then ends, so each check needs a server of its own. The request is
    // read but not examined. With status 0 the connection is held open without a reply until the
    // destructor sets stop_, polled every 5 ms.
    void Serve() {
        const int client = accept(fd_, nullptr, nullptr);
        if (client < 0) return;
        char buf[1024];
        [[maybe_unused]] const ssize_t got = read(client, buf, sizeof buf);
        if (status_ != 0) {
            const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            [[maybe_unused]] const ssize_t sent = write(client, reply.data(), reply.size());
        } else {
            while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        close(client);
    }
    int status_;
    int fd_ = -1;
    int port_ = 0;
    // Written by the test thread and read by the server thread, hence atomic.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class PageCheck : public ForceOnline {
protected:
    // Frames with a little wall time each, so the loopback transfer can progress.
    bool RunCheck(const std::string& url, float maxTimeOut, bool startingValue = true) {
        gate->pageChecks = {{}};
        gate->pageChecks[0].url = url;
        gate->pageChecks[0].checkSuccess = startingValue;
        engine::RoutineHandle check = gate->StartRoutine(gate->CheckPage(0, maxTimeOut));
        for (int frame = 0; frame < 2000 && check.IsRunning(); ++frame) {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(check.IsRunning()) << "the check always ends within its time-out";
        return gate->pageChecks[0].checkSuccess;
    }
};

TEST_F(PageCheck, OnlyA200AnswerCountsAndTheResultIsClearedFirst) {
    struct Case {
        int status;
        bool success;
    };
    for (const Case c : {Case{200, true}, Case{404, false}, Case{503, false}}) {
        LoopbackServer server(c.status);
        EXPECT_EQ(RunCheck(server.Url(), 10), c.success) << c.status;
    }
}

TEST_F(PageCheck, AServerThatNeverAnswersTimesOutAsNoSuccess) {
    LoopbackServer server(0);
    // The connection is accepted but gets no answer, so the 0.5 s limit is what ends the check.
    EXPECT_FALSE(RunCheck(server.Url(), 0.5f));
}

TEST_F(PageCheck, OnlyWebAddressesAreFetched) {
    gridtown::testing::LogCapture log;
    // The log line shows that the address was turned down for its scheme, whereas the closed port
    // below is a proper web address that fails on connecting.
    EXPECT_FALSE(RunCheck("file:///etc/hostname", 1));
    EXPECT_TRUE(log.Contains("not an http(s) address"));
    EXPECT_FALSE(RunCheck("http://127.0.0.1:1/closed", 1)) << "a refused connection is a failure";
}

}  // namespace
