#include "play/stop_signal.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/core/frame_loop.h"
#include "play/boot.h"

namespace brindle {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
}

}  // namespace

rx::Subscription CloseStoresOnStopSignal(const char* program) {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // The first phase of a frame: nothing of the frame has run yet, so no half-done step is left.
    return core::MainLoop().AddHook(core::FramePhase::Input, [program](const core::Clock&) {
        const int signal = stopSignal;
        if (signal == 0) return;
        CloseStoredData();
        std::fflush(stdout);
        std::fprintf(stderr, "%s: stopped by signal %d; progress and settings are saved\n", program, signal);
        std::_Exit(128 + signal);
    });
}

}  // namespace brindle
