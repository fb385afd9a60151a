#include "platform/desktop/desktop_bus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <filesystem>

#include "platform/desktop/fake_desktop.h"

namespace {

TEST(DesktopBus, ConnectsToAPrivateBusAndServesIt) {
    fake_desktop::PrivateBus daemon;
    ASSERT_FALSE(daemon.address().empty());
    auto bus = platform::DesktopBus::connect(daemon.address());
    ASSERT_TRUE(bus);
    EXPECT_GE(bus->fd(), 0);
    EXPECT_TRUE(bus->is_open());
    EXPECT_TRUE(bus->process());
}

TEST(DesktopBus, NoBusAtTheAddressGivesNothing) {
    EXPECT_FALSE(platform::DesktopBus::connect("unix:path=/nonexistent/player/bus"));
    EXPECT_FALSE(platform::DesktopBus::connect("not an address"));
}

// A socket that accepts connections and never speaks: the handshake must
// give up after the call time-out instead of waiting for sd-bus's own.
TEST(DesktopBus, SilentPeerGivesUpWithinTheCallTimeout) {
    auto path = std::filesystem::temp_directory_path() / ("player-silent-" + std::to_string(getpid()));
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    EXPECT_FALSE(platform::DesktopBus::connect("unix:path=" + path.string(), 100));
    close(listener);
    std::filesystem::remove(path);
}

TEST(DesktopBus, ProcessReportsTheLostConnection) {
    fake_desktop::PrivateBus daemon;
    auto bus = platform::DesktopBus::connect(daemon.address());
    ASSERT_TRUE(bus);
    daemon.stop();
    EXPECT_TRUE(fake_desktop::pump_until(bus.get(), [&] { return !bus->is_open(); }));
    EXPECT_FALSE(bus->process());
}

}  // namespace
